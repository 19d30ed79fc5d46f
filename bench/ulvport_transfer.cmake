# ZMODEM, ours against lrzsz on the same path (the far side on a pty's slave,
# the measured side on its master; or both behind a relay that models a
# serial line), both directions, interleaved rounds with min/median/max.
ulv_benchmark(ulvport_transfer_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_transfer_bench.cpp
  LIBS ulv_ulvport_core)
