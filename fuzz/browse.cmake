# Any bytes as a local image-map file, matched at a click from the input.
ulv_fuzzer(browse_mapfile_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/browse_mapfile_fuzz.cpp LIBS ulv_browse_core)
