target_sources(kestrel_windows PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/texts.h
  ${CMAKE_CURRENT_LIST_DIR}/legal.h ${CMAKE_CURRENT_LIST_DIR}/legal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rules.h ${CMAKE_CURRENT_LIST_DIR}/rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/login_texts.h
  ${CMAKE_CURRENT_LIST_DIR}/login.h ${CMAKE_CURRENT_LIST_DIR}/login.cpp
  ${CMAKE_CURRENT_LIST_DIR}/regmain.h ${CMAKE_CURRENT_LIST_DIR}/regmain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/maintenance.h ${CMAKE_CURRENT_LIST_DIR}/maintenance.cpp
)
