# Sale screen window tests: offscreen, a fake operational server, a real local file.
kestrel_test(test_sale_screen SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_sale_screen.cpp
             ${CMAKE_CURRENT_LIST_DIR}/sale_world.h LIBS kestrel_windows)
target_include_directories(test_sale_screen PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_sources(kestrel_screens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/screens_sale.cpp ${CMAKE_CURRENT_LIST_DIR}/sale_world.h)
kestrel_test(test_sale_server SERVER SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_sale_server.cpp LIBS kestrel_windows kestrel_serverworld)
