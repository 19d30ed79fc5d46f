# A 20 KB page from click to screen over the 960 B/s exec: line to the
# simulated account; prints the time over the payload's line time.
ulv_account_benchmark(e2e_click_bench ${CMAKE_CURRENT_LIST_DIR}/e2e_click_bench.cpp)
