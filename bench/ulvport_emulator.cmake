# Recorded shell output (bench/streams/) and a made-up stream through the
# terminal emulator and, in the same interleaved rounds, through libvterm alone
# (the floor); prints min/median/max and the ratio of the medians.
ulv_benchmark(ulvport_emulator_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_emulator_bench.cpp
  LIBS ulv_ulvport_core PkgConfig::VTERM)
if(TARGET ulvport_emulator_bench)
  target_compile_definitions(ulvport_emulator_bench PRIVATE
    ULV_BENCH_STREAMS="${CMAKE_CURRENT_LIST_DIR}/streams")
endif()
