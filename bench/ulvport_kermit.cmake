# Kermit throughput over a 960 B/s line: ours against C-Kermit's, both ways.
ulv_benchmark(ulvport_kermit_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_kermit_bench.cpp
  LIBS ulv_ulvport_core)
