# The real program under Xvfb, driven by real X events, against its own reference server.
add_test(NAME e2e_login COMMAND ${CMAKE_CURRENT_LIST_DIR}/login_e2e.sh ${CMAKE_BINARY_DIR})
set_tests_properties(e2e_login PROPERTIES TIMEOUT 240 ENVIRONMENT "LC_ALL=C.UTF-8" RESOURCE_LOCK display)
