#include "retrieval/BatchFetch.h"

#include "app/core/AppState.h"
#include "retrieval/CacheFileFetch.h"
#include "retrieval/RemoteFetch.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/AddressText.h"

namespace {

// batchRunning for one fetch: it keeps two of the fetch's messages quiet.
class BatchRunning {
public:
    BatchRunning() { TheApp().batchRunning = true; }
    ~BatchRunning() { TheApp().batchRunning = false; }
    BatchRunning(const BatchRunning&) = delete;
    BatchRunning& operator=(const BatchRunning&) = delete;
};

} // namespace

int BatchFetch(const std::string& address)
{
    BatchRunning batch;
    if (IsLocalAddress(address))
        return 1;
    RetrievalScope retrieval;
    const std::string file = NewCacheName(address, false);
    if (!FetchCacheFile(address, file, PageProgressText(address), StoppedArrival::Keep))
        return 0;
    RecordInCache(address, file);
    return 1;
}

int RunBatch(const std::vector<std::string>& addresses)
{
    int fetched = 0;
    for (const std::string& listed : addresses) {
        const NormalizedAddress address = NormalizeAddress(listed);
        if (address.accepted)
            fetched += BatchFetch(address.address);
    }
    return fetched;
}
