# ZMODEM engines fed arbitrary bytes from the line.
ulv_fuzzer(ulvport_zmodem_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_zmodem_fuzzer.cpp
  LIBS ulv_ulvport_core)
# The B+ terminal fed arbitrary bytes from the line.
ulv_fuzzer(ulvport_bplus_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_bplus_fuzzer.cpp
  LIBS ulv_ulvport_core)
# Kermit engines fed arbitrary bytes from the line.
ulv_fuzzer(ulvport_kermit_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_kermit_fuzzer.cpp
  LIBS ulv_ulvport_core)
# The terminal's watch for a ZMODEM sender's first header.
ulv_fuzzer(ulvport_zmodem_start_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_zmodem_start_fuzzer.cpp
  LIBS ulv_ulvport_core)
