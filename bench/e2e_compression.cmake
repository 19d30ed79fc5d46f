# A 100 KB page of today from click to screen over the 960 B/s line on the
# simulated account, through ulvagent with -z and without; prints the ratio.
ulv_account_benchmark(e2e_compression_bench ${CMAKE_CURRENT_LIST_DIR}/e2e_compression_bench.cpp)
