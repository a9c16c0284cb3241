# Hours summary: reading a register of 100,000 entries against the summary screen's own
# computation and list filling over half of them. Needs Debian's libbenchmark-dev.
# Run: bench/bench_riepilogo (offscreen).
find_package(benchmark REQUIRED)

add_executable(bench_riepilogo ${CMAKE_CURRENT_LIST_DIR}/bench_riepilogo.cpp)
target_link_libraries(bench_riepilogo PRIVATE orvalda_ui benchmark::benchmark)
