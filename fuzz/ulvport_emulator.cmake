# Any bytes from a host through every emulation, in pieces, with keys and
# resizes between them: no crash, the cursor stays on the screen, and
# libvterm's own parser never reads a REP or half an escape from the adapters.
ulv_fuzzer(ulvport_emulator_fuzzer
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/ulvport_emulator_fuzzer.cpp
          ${PROJECT_SOURCE_DIR}/tests/ulvport/emulator/LibvtermParserProbe.cpp
  LIBS ulv_ulvport_core)
