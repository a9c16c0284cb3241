# The worker search over a generated archive of 100,000 cards: reading the archive, the screen's
# own search with two filters and with none, and the same two-filter question put to SQLite.
# Needs Debian's libbenchmark-dev and libsqlite3-dev. Run: bench/bench_ricerca (offscreen).
find_package(benchmark REQUIRED)
find_package(SQLite3 REQUIRED)

add_executable(bench_ricerca ${CMAKE_CURRENT_LIST_DIR}/bench_ricerca.cpp)
target_link_libraries(bench_ricerca PRIVATE orvalda_ui benchmark::benchmark SQLite::SQLite3)
