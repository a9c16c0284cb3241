# Hours summary over a generated register, against one streamed read of it, and "Trova" over its
# list. Run: bench_riepilogo --voci 100000 (offscreen).
add_executable(bench_riepilogo ${CMAKE_CURRENT_LIST_DIR}/bench_riepilogo.cpp ${CMAKE_CURRENT_LIST_DIR}/giri.h)
target_link_libraries(bench_riepilogo PRIVATE orvalda_ui)
# The summary of all workers over 10,000 generated registers, against reading every register file
# once. Run: bench_riepilogo_tutti --lavoratori 10000 --voci 100 (offscreen).
add_executable(bench_riepilogo_tutti ${CMAKE_CURRENT_LIST_DIR}/bench_riepilogo_tutti.cpp ${CMAKE_CURRENT_LIST_DIR}/giri.h
    ${CMAKE_CURRENT_LIST_DIR}/letturaregistri.h)
target_link_libraries(bench_riepilogo_tutti PRIVATE orvalda_ui)
# The calendar of a month against the summary of all workers of the same month, and its workbook
# against the summary's. Run: bench_calendario --lavoratori 10000 --voci 100.
add_executable(bench_calendario ${CMAKE_CURRENT_LIST_DIR}/bench_calendario.cpp ${CMAKE_CURRENT_LIST_DIR}/giri.h)
target_link_libraries(bench_calendario PRIVATE orvalda_core)
# The count of the limit of 400 days of work over 10,000 generated registers of 300 entries over
# four years, against reading every register file once. Run: bench_limite --lavoratori 10000
# --voci 300 (offscreen).
add_executable(bench_limite ${CMAKE_CURRENT_LIST_DIR}/bench_limite.cpp ${CMAKE_CURRENT_LIST_DIR}/giri.h
    ${CMAKE_CURRENT_LIST_DIR}/letturaregistri.h)
target_link_libraries(bench_limite PRIVATE orvalda_ui)
