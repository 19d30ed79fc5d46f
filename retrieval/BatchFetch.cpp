#include "retrieval/BatchFetch.h"

#include "retrieval/CacheFileFetch.h"
#include "retrieval/RemoteFetch.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/AddressText.h"

namespace {

// batchRunning for one fetch: it keeps two of the fetch's messages quiet.
class BatchRunning {
public:
    explicit BatchRunning(SessionState& session) : m_session(session) { m_session.batchRunning = true; }
    ~BatchRunning() { m_session.batchRunning = false; }
    BatchRunning(const BatchRunning&) = delete;
    BatchRunning& operator=(const BatchRunning&) = delete;

private:
    SessionState& m_session;
};

} // namespace

int BatchFetch(const RetrievalContext& context, const std::string& address)
{
    BatchRunning batch(context.session);
    if (IsLocalAddress(address))
        return 1;
    RetrievalScope retrieval(context.session);
    const std::string file = NewCacheName(context, address, false);
    if (!FetchCacheFile(context, address, file, PageProgressText(address), StoppedArrival::Keep))
        return 0;
    RecordInCache(context, address, file);
    return 1;
}

int RunBatch(const RetrievalContext& context, const std::vector<std::string>& addresses)
{
    int fetched = 0;
    for (const std::string& listed : addresses) {
        const NormalizedAddress address = NormalizeAddress(listed);
        if (address.accepted)
            fetched += BatchFetch(context, address.address);
    }
    return fetched;
}
