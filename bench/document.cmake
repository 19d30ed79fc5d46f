# Parsing generated pages of 1 MB and 10 MB against a memchr scan for '<'
# over the same bytes, measured in the same run.
ulv_benchmark(document_parse_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/document_parse_bench.cpp
  LIBS ulv_document_core)
