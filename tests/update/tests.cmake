# The software update: download, check and hand-over against a web server in
# the test; the hand-over script run for real on a dummy program.
kestrel_test(test_update_download SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_update_download.cpp LIBS kestrel_platform)
kestrel_test(test_update_handover SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_update_handover.cpp LIBS kestrel_platform)
