# The worker search over a generated archive of 100,000 cards: reading the archive, the screen's
# own search with two filters and with none, and the same two-filter question put to SQLite.
# Needs Debian's libbenchmark-dev and libsqlite3-dev. Build and run (about a minute, offscreen):
#   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALDA_BUILD_BENCH=ON
#   ninja -C build-rel bench_ricerca && build-rel/bench/bench_ricerca
find_package(benchmark REQUIRED)
find_package(SQLite3 REQUIRED)

add_executable(bench_ricerca ${CMAKE_CURRENT_LIST_DIR}/bench_ricerca.cpp)
target_link_libraries(bench_ricerca PRIVATE orvalda_ui benchmark::benchmark SQLite::SQLite3)
