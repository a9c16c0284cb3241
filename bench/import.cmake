# Spreadsheets in: the preview of 100,000 cards from a workbook against openpyxl's read-only mode
# and unzip, and the all-or-none append against one write. Build and run (Release, outside the
# source tree; about a minute a round):
#   cmake -S . -B ../build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALDA_BUILD_BENCH=ON
#   ninja -C ../build-bench bench_importa && ../build-bench/bench/bench_importa [rounds]
add_executable(bench_importa ${CMAKE_CURRENT_LIST_DIR}/bench_importa.cpp)
target_link_libraries(bench_importa PRIVATE orvalda_core)
