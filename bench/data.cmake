if(benchmark_FOUND)
  add_executable(bench_data data/bench_data.cpp)
  target_link_libraries(bench_data PRIVATE kestrel_testsupport benchmark::benchmark)
endif()
