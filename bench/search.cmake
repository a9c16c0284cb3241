# The worker search over a generated archive: its anchors (one streamed read, a memchr pass over
# the file in memory), the search with two filters and with none, with and without the screen,
# "Trova" over every line, and the same two-filter question put to SQLite. Needs Debian's
# libsqlite3-dev. Build outside the source tree and run offscreen:
#   cmake -S . -B ../orvalda-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVALDA_BUILD_TESTS=OFF -DORVALDA_BUILD_BENCH=ON
#   ninja -C ../orvalda-bench bench_ricerca && ../orvalda-bench/bench/bench_ricerca --schede 100000
find_package(SQLite3 REQUIRED)

add_executable(bench_ricerca ${CMAKE_CURRENT_LIST_DIR}/bench_ricerca.cpp ${CMAKE_CURRENT_LIST_DIR}/giri.h)
target_link_libraries(bench_ricerca PRIVATE orvalda_ui SQLite::SQLite3)
