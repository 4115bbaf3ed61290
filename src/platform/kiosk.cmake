# Kiosk services of the login window: shell lock and refresh, policy store,
# single instance, start with the session, power-off.
target_sources(kestrel_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/kiosk_shell_lock.h ${CMAKE_CURRENT_LIST_DIR}/kiosk_shell_lock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kiosk_policy_store.h ${CMAKE_CURRENT_LIST_DIR}/kiosk_policy_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kiosk_single_instance.h ${CMAKE_CURRENT_LIST_DIR}/kiosk_single_instance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kiosk_autostart.h ${CMAKE_CURRENT_LIST_DIR}/kiosk_autostart.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kiosk_power.h ${CMAKE_CURRENT_LIST_DIR}/kiosk_power.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kiosk_doubles.h
)
