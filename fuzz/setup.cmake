ulv_fuzzer(setup_list_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/setup_list_fuzz.cpp LIBS ulv_setup_core)
