# Desktop services of the windows: the screen size and opening web addresses.
target_sources(kestrel_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/desktop_screen.h ${CMAKE_CURRENT_LIST_DIR}/desktop_screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_shell.h ${CMAKE_CURRENT_LIST_DIR}/desktop_shell.cpp
)
target_link_libraries(kestrel_platform PUBLIC Qt6::Gui)
