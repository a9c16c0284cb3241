# One card save, added and rewritten, timed one by one (median of 1,000 by default). Build and run:
#   cmake -S . -B ../orvalda-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALDA_BUILD_TESTS=OFF -DORVALDA_BUILD_BENCH=ON
#   ninja -C ../orvalda-bench bench_salvataggio && ../orvalda-bench/bench/bench_salvataggio
add_executable(bench_salvataggio ${CMAKE_CURRENT_LIST_DIR}/bench_salvataggio.cpp ${CMAKE_CURRENT_LIST_DIR}/giri.h)
target_link_libraries(bench_salvataggio PRIVATE orvalda_core)
