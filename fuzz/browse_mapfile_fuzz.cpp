// Any bytes as a local image map, matched at a click taken from the first
// four bytes: the reading returns, a target that is found is never empty, and
// its address is made whatever the target holds.
#include <cstdlib>
#include <sstream>
#include <string>

#include "browse/core/NcsaMapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const MapPoint click{static_cast<double>(data[0] | (data[1] << 8)), static_cast<double>(data[2] | (data[3] << 8))};
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 4, size - 4));
    const MapMatch match = MatchMapFile(in, click);
    if (match.end == MapMatchEnd::Target) {
        if (match.target.empty() || match.target.size() > 255)
            std::abort();
        const std::string address = MapTargetAddress(match.target, "/maps/x.map");
        if (address.empty())
            std::abort();
    }
    return 0;
}
