# ZMODEM, ours against lrzsz on the same path (each end on its own pty, one
# relay between them: unthrottled, or a serial line model at a given rate),
# both directions, interleaved rounds with min/median/max.
ulv_benchmark(ulvport_transfer_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_transfer_bench.cpp
  LIBS ulv_ulvport_core)
