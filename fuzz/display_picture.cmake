# Any bytes through the picture decoder under each format's name (GIF, BMP,
# PNG, JPEG, WebP); a picture that comes out must load and draw within limits.
ulv_fuzzer(picture_decoder_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_picture_fuzzer.cpp LIBS ulv_display)
