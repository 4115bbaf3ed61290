target_sources(kestrel_windows PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/design.h ${CMAKE_CURRENT_LIST_DIR}/design.cpp
  ${CMAKE_CURRENT_LIST_DIR}/module1.h ${CMAKE_CURRENT_LIST_DIR}/module1.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry.h ${CMAKE_CURRENT_LIST_DIR}/registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/message_box.h ${CMAKE_CURRENT_LIST_DIR}/message_box.cpp
  ${CMAKE_CURRENT_LIST_DIR}/pictures.h ${CMAKE_CURRENT_LIST_DIR}/pictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/texts.h
  ${CMAKE_CURRENT_LIST_DIR}/notices.h ${CMAKE_CURRENT_LIST_DIR}/notices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/conlost.h ${CMAKE_CURRENT_LIST_DIR}/conlost.cpp
)
