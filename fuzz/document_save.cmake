# Page bytes through both save writers: the HTML copy (nothing cached, then
# every remote image cached) and the plain-text rendering of the parsed page.
ulv_fuzzer(document_save_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/document_save_fuzz.cpp LIBS ulv_document_core)
