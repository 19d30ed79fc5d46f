# XMODEM and YMODEM engines fed arbitrary bytes from the line.
ulv_fuzzer(ulvport_xmodem_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_xmodem_fuzzer.cpp
  LIBS ulv_ulvport_core)
