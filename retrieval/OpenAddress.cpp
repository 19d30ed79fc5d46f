#include "retrieval/OpenAddress.h"

#include "app/core/AppState.h"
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

void OpenAddress(const std::string& address, bool replace)
{
    AppState& app = TheApp();
    std::string file;
    bool fresh = false;
    if (!IsLocalAddress(address)) {
        if (std::optional<std::string> cached = LookupCache(address)) {
            file = *cached;
        } else {
            RetrievalScope retrieval;
            file = NewCacheName(address, app.settings.useLocalCache);
            if (!FetchCacheFile(address, file, PageProgressText(address), StoppedArrival::Keep))
                return;
            RecordInCache(address, file);
            fresh = true;
        }
    } else {
        file = LocalPathOf(address);
    }

    // Anything of no known kind is left alone.
    HandOverFile(ChooseMedia(file, app.settings.mediaPrograms, MediaOrder::OpenAddress), file, address, replace,
                 fresh);
}
