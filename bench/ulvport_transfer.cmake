# ZMODEM throughput: sz to our receiver against sz to rz, and over a 960 B/s line.
ulv_benchmark(ulvport_transfer_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_transfer_bench.cpp
  LIBS ulv_ulvport_core)
