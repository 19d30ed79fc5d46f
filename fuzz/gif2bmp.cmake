# GIF bytes through the converter; a result must be a well-formed BMP file image.
ulv_fuzzer(gif2bmp_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/gif2bmp_fuzzer.cpp LIBS ulv_gif2bmp_core)
