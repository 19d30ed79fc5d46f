#include "retrieval/CacheFileFetch.h"

#include <sys/stat.h>

#include <cstdio>

#include "retrieval/RemoteFetch.h"
#include "retrieval/core/CacheNaming.h"
#include "ulvport/core/FileReplace.h"

namespace {

bool Exists(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

int FetchCacheFile(const RetrievalContext& context, const std::string& address, const std::string& file,
                   const std::string& progressText, StoppedArrival stoppedArrival, const FetchOptions& options)
{
    const std::string cacheDir = context.session.CacheDir();
    const bool earlierCopy = !file.empty() && Exists(cacheDir + "/" + file);
    const std::string receiving = earlierCopy ? CacheTemporaryName(cacheDir, file) : file;
    if (receiving.empty())
        return 0;
    const std::string receivedPath = cacheDir + "/" + receiving;
    int fetched = FetchIntoCache(context, address, receiving, progressText, options);
    if (fetched && context.session.stopRequested && stoppedArrival == StoppedArrival::Drop) {
        std::remove(receivedPath.c_str());
        return 0;
    }
    if (!earlierCopy)
        return fetched;
    if (!fetched) {
        std::remove(receivedPath.c_str());
        return 0;
    }
    return ulvport::ReplaceFileWith(receivedPath, cacheDir + "/" + file) ? 1 : 0;
}
