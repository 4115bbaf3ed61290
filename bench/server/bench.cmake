if(benchmark_FOUND)
  add_executable(bench_server ${CMAKE_CURRENT_LIST_DIR}/bench_server.cpp ${PROJECT_SOURCE_DIR}/tests/server/server_world.cpp)
  target_link_libraries(bench_server PRIVATE kestrel_testsupport benchmark::benchmark)
endif()
