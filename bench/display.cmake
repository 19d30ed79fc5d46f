# Layout of generated pages (one of the Parts' time, one of today with many
# links) on the recording device and with real fonts on an offscreen QPainter:
# a full re-layout, and a repaint of a 100-pixel strip near the top and near
# the end; min/median/max of interleaved rounds and the ratios.
ulv_benchmark(display_layout_bench SOURCES ${CMAKE_CURRENT_LIST_DIR}/display_layout_bench.cpp
  LIBS ulv_display ulv_display_core ulv_document_core ulv_app_core)
