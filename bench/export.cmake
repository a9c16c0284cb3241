# Lists to the spreadsheet: exporting a summary of 100,000 entries to Excel and to CSV against
# reading the same register once, interleaved in the same rounds. Build and run (Release, outside
# the source tree; a few seconds a round):
#   cmake -S . -B ../build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALDA_BUILD_BENCH=ON
#   ninja -C ../build-bench bench_esportazione && ../build-bench/bench/bench_esportazione [rounds]
add_executable(bench_esportazione ${CMAKE_CURRENT_LIST_DIR}/bench_esportazione.cpp)
target_link_libraries(bench_esportazione PRIVATE orvalda_core)
