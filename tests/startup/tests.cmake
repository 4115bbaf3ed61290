kestrel_test(test_startup SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_startup.cpp LIBS kestrel_windows)
target_sources(kestrel_screens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/screens_startup.cpp)
# The login window, the Windows-settings window and the maintenance keys,
# offscreen with the kiosk doubles and a server connection double.
foreach(t test_login test_regmain test_maintenance)
  kestrel_test(${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp ${CMAKE_CURRENT_LIST_DIR}/test_login_fakes.h
               LIBS kestrel_windows)
endforeach()
target_sources(kestrel_screens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/screens_login.cpp)
