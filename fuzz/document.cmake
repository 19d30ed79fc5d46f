# Any bytes through the HTML parser: it returns, and the model it built holds
# its invariants (lists terminated and in order, every value within its buffer).
ulv_fuzzer(document_fuzzer SOURCES ${CMAKE_CURRENT_LIST_DIR}/document_fuzzer.cpp LIBS ulv_document_core)
