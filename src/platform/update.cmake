# Software update: download, signature check, hand-over script, close request.
target_sources(kestrel_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/update_download.h ${CMAKE_CURRENT_LIST_DIR}/update_download.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_check.h ${CMAKE_CURRENT_LIST_DIR}/update_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_handover.h ${CMAKE_CURRENT_LIST_DIR}/update_handover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_engine.h ${CMAKE_CURRENT_LIST_DIR}/update_engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/update_close.h ${CMAKE_CURRENT_LIST_DIR}/update_close.cpp
)
target_link_libraries(kestrel_platform PUBLIC OpenSSL::Crypto)
