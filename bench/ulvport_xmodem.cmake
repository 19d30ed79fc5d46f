# XMODEM and YMODEM throughput at 960 bytes/s: ours against lrzsz in the same run.
ulv_benchmark(ulvport_xmodem_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_xmodem_bench.cpp
  LIBS ulv_ulvport_core)
