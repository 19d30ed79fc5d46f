# CompuServe B+ throughput at 960 B/s on the benches' line model: our
# terminal against the stand-in host program.
ulv_benchmark(ulvport_bplus_bench
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_bplus_bench.cpp
  LIBS ulv_ulvport_core)
if(TARGET ulvport_bplus_bench)
  add_dependencies(ulvport_bplus_bench ulv_bplus_host)
  target_compile_definitions(ulvport_bplus_bench PRIVATE
    ULV_BPLUS_HOST="${CMAKE_BINARY_DIR}/test-tools/ulv_bplus_host")
endif()
