kestrel_test(test_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_startup.cpp LIBS kestrel_windows)
target_sources(kestrel_screens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/screens_startup.cpp)
