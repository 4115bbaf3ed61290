target_sources(kestrel_windows PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/texts.h
  ${CMAKE_CURRENT_LIST_DIR}/board.h ${CMAKE_CURRENT_LIST_DIR}/board.cpp
)
