# 50 MB of mixed text and escape sequences through the terminal emulator, and
# in the same run through libvterm alone (the floor); prints both and the ratio.
ulv_benchmark(ulvport_emulator_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_emulator_bench.cpp
  LIBS ulv_ulvport_core PkgConfig::VTERM)
