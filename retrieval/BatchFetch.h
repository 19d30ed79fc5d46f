#pragma once
// Batch download: a list of up to 256 addresses gathered by right-clicking
// links, fetched into the cache in one run for reading later.

#include <string>
#include <vector>

#include "retrieval/RetrievalContext.h"

// Fetches one address of a batch into the cache (always from the host; a
// known address keeps its file name). 1 on success or for a local address.
int BatchFetch(const RetrievalContext& context, const std::string& address);

// Normalises and fetches every address in order; the number fetched.
int RunBatch(const RetrievalContext& context, const std::vector<std::string>& addresses);

constexpr std::size_t kMaxBatchAddresses = 256;
