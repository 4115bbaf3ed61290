# The reference central server: its procedures, rules and logins, through the
# terminal's own ODBC layer.
add_library(kestrel_serverworld STATIC ${CMAKE_CURRENT_LIST_DIR}/server_world.h ${CMAKE_CURRENT_LIST_DIR}/server_world.cpp)
target_link_libraries(kestrel_serverworld PUBLIC kestrel_testsupport)
kestrel_test(test_server_procedures SERVER SOURCES server/test_server_procedures.cpp LIBS kestrel_serverworld)
kestrel_test(test_server_privileges SERVER SOURCES server/test_server_privileges.cpp LIBS kestrel_serverworld)
