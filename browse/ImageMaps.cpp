#include "browse/ImageMaps.h"

#include <QString>
#include <fstream>

#include "browse/core/AnswerNames.h"
#include "browse/core/NcsaMapFile.h"
#include "framework/MessageBox.h"
#include "retrieval/CacheFileFetch.h"
#include "retrieval/OpenAddress.h"
#include "retrieval/RemoteFetch.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/AddressText.h"

namespace {

void Tell(const std::string& text) { FwMessageBox(QString::fromStdString(text)); }

std::string NotOpenedMessage(const std::string& path)
{
    return QString::asprintf(kMapFileNotOpenedFormat, path.c_str()).toStdString();
}

} // namespace

ImageMapSteps ImageMapStepsFor(const RetrievalContext& retrieval)
{
    return ImageMapSteps{
        [retrieval](const ImageMapHit& hit, std::string& address) {
            return AskServerImageMap(retrieval, hit, address);
        },
        [](const ImageMapHit& hit, std::string& address) { return ReadLocalImageMap(hit, address); }};
}

std::optional<std::string> AskServerImageMap(const RetrievalContext& retrieval, const ImageMapHit& hit,
                                             std::string& address)
{
    const std::string file = NextImageMapAnswerName(retrieval.session.imageMapCounter);
    address = ServerMapAddress(address, hit.x, hit.y);
    // Every click is sent: no look in the cache first.
    if (!FetchCacheFile(retrieval, address, file, "Downloading HTML file: " + address + " ... ",
                        StoppedArrival::Keep))
        return std::nullopt;
    RecordInCache(retrieval, address, file);
    return file;
}

std::optional<std::string> ReadLocalImageMap(const ImageMapHit& hit, std::string& address)
{
    const std::string mapPath = LocalPathOf(address);
    std::ifstream in(mapPath, std::ios::binary);
    if (!in) {
        Tell(NotOpenedMessage(mapPath));
        return std::nullopt;
    }
    const MapMatch match = MatchMapFile(in, MapPoint{static_cast<double>(hit.x), static_cast<double>(hit.y)});
    switch (match.end) {
    case MapMatchEnd::MissingY: Tell(kMissingYMessage); return std::nullopt;
    case MapMatchEnd::NoDefault: Tell(kNoDefaultMessage); return std::nullopt;
    case MapMatchEnd::Target: break;
    }
    const NormalizedAddress target = NormalizeAddress(MapTargetAddress(match.target, mapPath));
    if (!target.accepted) {
        Tell(target.refusal);
        return std::nullopt;
    }
    address = target.address;
    return IsLocalAddress(address) ? LocalPathOf(address) : address;
}
