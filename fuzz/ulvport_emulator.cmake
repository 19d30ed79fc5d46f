# Any bytes from a host through every emulation, in pieces, with keys and
# resizes between them: no crash, the cursor stays on the screen.
ulv_fuzzer(ulvport_emulator_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_emulator_fuzzer.cpp
  LIBS ulv_ulvport_core)
