# Printing: the search list of 100,000 lines through the report engine to PDF, against the same
# lines drawn by a bare QPainter loop into a QPdfWriter of the same pages.
# Run: bench/bench_stampa [rounds] (offscreen).
add_executable(bench_stampa ${CMAKE_CURRENT_LIST_DIR}/bench_stampa.cpp)
target_link_libraries(bench_stampa PRIVATE orvalda_core)
