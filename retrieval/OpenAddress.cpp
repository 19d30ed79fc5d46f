#include "retrieval/OpenAddress.h"

#include "retrieval/CacheFileFetch.h"
#include "retrieval/FileHandOver.h"
#include "retrieval/MediaRules.h"
#include "retrieval/RemoteFetch.h"
#include "retrieval/core/AddressText.h"

std::string LocalPathOf(const std::string& address)
{
    // "file://" + an absolute path: the path keeps its leading "/".
    return address.size() > 7 ? address.substr(7) : std::string();
}

void OpenAddress(const RetrievalContext& context, const std::string& address, bool replace)
{
    std::string file;
    bool fresh = false;
    if (!IsLocalAddress(address)) {
        if (std::optional<std::string> cached = LookupCache(context, address)) {
            file = *cached;
        } else {
            RetrievalScope retrieval(context.session);
            file = NewCacheName(context, address, context.settings.useLocalCache);
            if (!FetchCacheFile(context, address, file, PageProgressText(address), StoppedArrival::Keep))
                return;
            RecordInCache(context, address, file);
            fresh = true;
        }
    } else {
        file = LocalPathOf(address);
    }

    // Anything of no known kind is left alone.
    HandOverFile(context.handOver, ChooseMedia(file, context.settings.mediaPrograms, MediaOrder::OpenAddress), file,
                 address, replace, fresh);
}
