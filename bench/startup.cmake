# Start-up benchmark: the program and a bare Qt window, built alike, each leaving as soon as its
# first window has been exposed and painted. Run bench/startup.sh; never part of the tests.
qt_add_executable(bench_orvalda_startup
    ${CMAKE_SOURCE_DIR}/src/app/main.cpp
    primafinestra.cpp)
target_link_libraries(bench_orvalda_startup PRIVATE orvalda_ui)
# Linked as the program is.
set_target_properties(bench_orvalda_startup PROPERTIES ENABLE_EXPORTS ON)

qt_add_executable(bench_bare_window
    bench_bare_window.cpp
    primafinestra.cpp)
target_link_libraries(bench_bare_window PRIVATE orvalda_flags Qt6::Widgets)
