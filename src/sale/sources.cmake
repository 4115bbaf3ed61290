target_sources(kestrel_windows PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/texts.h
  ${CMAKE_CURRENT_LIST_DIR}/key_preview.h ${CMAKE_CURRENT_LIST_DIR}/key_preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sale_screen.h ${CMAKE_CURRENT_LIST_DIR}/sale_screen.cpp
)
