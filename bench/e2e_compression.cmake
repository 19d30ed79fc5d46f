# A 100 KB page of today from click to screen over the 960 B/s line on the
# simulated account, through ulvagent with -z and without; prints the ratio.
if(benchmark_FOUND)
  ulv_benchmark(e2e_compression_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/e2e_compression_bench.cpp
            ${PROJECT_SOURCE_DIR}/tests/e2e/app/BrowserHarness.cpp
            ${PROJECT_SOURCE_DIR}/tests/e2e/support/Process.cpp
            ${PROJECT_SOURCE_DIR}/tests/e2e/support/SiteServer.cpp
    LIBS ulv_app util GTest::gtest Qt6::Test)
  set_target_properties(e2e_compression_bench PROPERTIES AUTOMOC ON)
  target_compile_definitions(e2e_compression_bench PRIVATE ULV_SOURCE_DIR_FALLBACK="${PROJECT_SOURCE_DIR}")
endif()
