# Layout of a generated 1 MB page on the recording device: a full re-layout,
# and a repaint of a 100-pixel strip near the end against the same strip near
# the top (printed as a ratio at the end of the run).
ulv_benchmark(display_layout_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_layout_bench.cpp
  LIBS ulv_display_core ulv_document_core ulv_app_core)
