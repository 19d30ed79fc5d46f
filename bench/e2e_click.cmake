# A 20 KB page from click to screen over the 960 B/s exec: line to the
# simulated account; prints the time over the payload's line time.
if(benchmark_FOUND)
  ulv_benchmark(e2e_click_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/e2e_click_bench.cpp
            ${PROJECT_SOURCE_DIR}/tests/e2e/app/BrowserHarness.cpp
            ${PROJECT_SOURCE_DIR}/tests/e2e/support/Process.cpp
            ${PROJECT_SOURCE_DIR}/tests/e2e/support/SiteServer.cpp
    LIBS ulv_app util GTest::gtest Qt6::Test)
  set_target_properties(e2e_click_bench PROPERTIES AUTOMOC ON)
  target_compile_definitions(e2e_click_bench PRIVATE ULV_SOURCE_DIR_FALLBACK="${PROJECT_SOURCE_DIR}")
endif()
