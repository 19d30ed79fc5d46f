# Any host bytes through the session log's text filter, whole and cut in two:
# the same lines either way, no escape or control byte left but the line end,
# and no line past the filter's bound.
ulv_fuzzer(ulvport_capture_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_capture_fuzzer.cpp
  LIBS ulv_ulvport_core)
