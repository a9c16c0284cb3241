# A copy of a large data folder against Info-ZIP's "zip -r -6" of the same folder, and its
# restore against "unzip -q", in the same rounds, as the data dialog runs them (progress on).
# Run: bench_copia [--schede 10000 --registri 10000 --voci 100 --foto 1000 --giri 5].
add_executable(bench_copia ${CMAKE_CURRENT_LIST_DIR}/bench_copia.cpp ${CMAKE_CURRENT_LIST_DIR}/giri.h)
target_link_libraries(bench_copia PRIVATE orvalda_ui)
