kestrel_test(test_board_logic SOURCES boards/test_board_logic.cpp LIBS kestrel_logic)
kestrel_test(test_draw_schedule SOURCES boards/test_draw_schedule.cpp LIBS kestrel_logic)
kestrel_test(test_board_window SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_board_window.cpp LIBS kestrel_windows)
