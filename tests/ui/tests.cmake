# Window tests run offscreen with doubles for the screen, the messages and the server.
foreach(t test_scaling test_windows test_notices test_conlost)
  kestrel_test(${t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${t}.cpp ${CMAKE_CURRENT_LIST_DIR}/support.h
               LIBS kestrel_windows)
endforeach()

# The screen renderer of scripts/screens: every window at 1024 x 768 and
# 1920 x 1080. Each area adds its windows with
#   target_sources(kestrel_screens PRIVATE <area>/screens_<area>.cpp)
# whose KESTREL_SCREEN entries (tests/ui/screens/catalog.h) build them.
add_executable(kestrel_screens ${CMAKE_CURRENT_LIST_DIR}/screens/render.cpp
               ${CMAKE_CURRENT_LIST_DIR}/screens/catalog.h ${CMAKE_CURRENT_LIST_DIR}/screens/screens_ui.cpp)
target_include_directories(kestrel_screens PRIVATE ${CMAKE_CURRENT_LIST_DIR}/screens)
target_link_libraries(kestrel_screens PRIVATE kestrel_windows kestrel_testsupport)
