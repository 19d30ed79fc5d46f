# Bytes as a BMP file, loaded both from memory and from a stream, then drawn.
ulv_fuzzer(dib_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_dib_fuzzer.cpp LIBS ulv_display_core)
