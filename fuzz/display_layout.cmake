# Any bytes as a page: parsed, laid out and painted on the recording device
# (screen strips, printed pages, hit tests): every pass must return.
ulv_fuzzer(display_layout_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_layout_fuzzer.cpp
  LIBS ulv_display_core ulv_document_core ulv_app_core)
