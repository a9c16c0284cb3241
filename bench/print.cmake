# Printing: a list print through the report engine to PDF (the summary of 20,000 entries on the
# print dialog's printer and from its screen, or with --ricerca the search list of 100,000 lines),
# against the same pages drawn by a bare QPainter loop into a QPdfWriter.
# Run: bench/bench_stampa [--righe N] [--giri R] [--ricerca] (offscreen).
add_executable(bench_stampa ${CMAKE_CURRENT_LIST_DIR}/bench_stampa.cpp ${CMAKE_CURRENT_LIST_DIR}/giri.h)
target_link_libraries(bench_stampa PRIVATE orvalda_ui)
