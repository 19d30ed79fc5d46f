ulv_fuzzer(settings_reader_fuzz SOURCES ${CMAKE_CURRENT_LIST_DIR}/settings_reader_fuzz.cpp LIBS ulv_app_core)
