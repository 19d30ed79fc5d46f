#pragma once
// A fetch into a cache file that may already hold an earlier copy: a known
// address fetched again with the cache off, Reload, a batch run. The new copy
// is received under a temporary name and replaces the cache file only once it
// has arrived whole, so a stopped or failed fetch leaves the earlier copy and
// its index entry as they were, and a host that sends a message file instead
// is never mistaken for the earlier copy.

#include <string>

#include "retrieval/RemoteFetch.h"
#include "retrieval/RetrievalContext.h"

// What becomes of a copy that arrived although Stop Transfer was asked for
// meanwhile (the stop came too late to end the transfer).
enum class StoppedArrival {
    Keep,  // it is the fetch's result
    Drop,  // it is deleted and the fetch fails
};

// FetchIntoCache of `address` into the cache file `file`; 1 when `file` holds
// what was fetched.
int FetchCacheFile(const RetrievalContext& context, const std::string& address, const std::string& file,
                   const std::string& progressText, StoppedArrival stoppedArrival,
                   const FetchOptions& options = {});
