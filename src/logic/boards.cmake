# Booking boards: price ladder, box values, slip split, grid, draw schedule.
target_sources(kestrel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/board_kind.h
  ${CMAKE_CURRENT_LIST_DIR}/board_texts.h
  ${CMAKE_CURRENT_LIST_DIR}/board_values.h ${CMAKE_CURRENT_LIST_DIR}/board_values.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_ladder.h ${CMAKE_CURRENT_LIST_DIR}/board_ladder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_split.h ${CMAKE_CURRENT_LIST_DIR}/board_split.cpp
  ${CMAKE_CURRENT_LIST_DIR}/board_grid.h ${CMAKE_CURRENT_LIST_DIR}/board_grid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draw_schedule.h ${CMAKE_CURRENT_LIST_DIR}/draw_schedule.cpp
)
