# The windows: one library with every window folder's sources, and the program.
add_library(kestrel_windows STATIC)
target_include_directories(kestrel_windows PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(kestrel_windows PUBLIC kestrel_data Qt6::Widgets Qt6::PrintSupport)
# Design tables name only the fields a control sets.
target_compile_options(kestrel_windows PUBLIC -Wno-missing-field-initializers)
foreach(folder ui startup sale boards status purchase reports)
  include(${CMAKE_CURRENT_SOURCE_DIR}/${folder}/sources.cmake OPTIONAL)
endforeach()

add_executable(kestrel app/main.cpp)
target_link_libraries(kestrel PRIVATE kestrel_windows)
# The terms picture ships in doc/ beside the program.
add_custom_command(TARGET kestrel POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:kestrel>/doc
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/doc/english.jpg
          $<TARGET_FILE_DIR:kestrel>/doc/english.jpg
  VERBATIM)
