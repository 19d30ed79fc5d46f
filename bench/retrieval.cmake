# Cache lookups in indexes of 100 to 10 000 entries (a miss reads the whole
# file) against the floor of reading the same index line by line without
# matching, and address normalising; prints the lookup/read ratios at the end.
ulv_benchmark(retrieval_cache_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/retrieval_cache_bench.cpp
  LIBS ulv_retrieval_core)
