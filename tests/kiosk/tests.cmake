# The kiosk services of the login window and the card-reader rule.
kestrel_test(test_card_reader SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_card_reader.cpp LIBS kestrel_logic)
kestrel_test(test_kiosk_platform SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_kiosk_platform.cpp LIBS kestrel_platform)
