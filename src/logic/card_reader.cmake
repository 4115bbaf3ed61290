# The keystroke-timing rule of every card scan.
target_sources(kestrel_logic PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/card_reader.h ${CMAKE_CURRENT_LIST_DIR}/card_reader.cpp
)
