// Any host bytes through the session log's text filter. The first byte picks
// VT52 or not, the next two where the stream is cut in two. Whole or cut,
// the lines must be the same; they hold no ESC, CR or other control byte
// but the line end, and none is longer than the filter's bound.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "ulvport/core/capture/CaptureTextFilter.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

std::string Filter(const uint8_t* data, size_t size, size_t cut, bool vt52)
{
    ulvport::CaptureTextFilter filter;
    filter.SetVt52(vt52);
    std::string lines;
    filter.Feed(data, cut, lines);
    filter.Feed(data + cut, size - cut, lines);
    filter.Finish(lines);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const bool vt52 = data[0] & 1;
    const size_t cutAt = static_cast<size_t>(data[1]) << 8 | data[2];
    data += 3;
    size -= 3;
    const std::string whole = Filter(data, size, size, vt52);
    Check(Filter(data, size, cutAt % (size + 1), vt52) == whole);
    size_t lineBytes = 0;
    for (const char c : whole) {
        const auto byte = static_cast<uint8_t>(c);
        Check(byte == '\n' || (byte >= 0x20 && byte != 0x7f));
        lineBytes = byte == '\n' ? 0 : lineBytes + 1;
        // A character is at most four bytes; a stray byte is one.
        Check(lineBytes <= 4 * ulvport::CaptureTextFilter::kMaxLineCharacters);
    }
    return 0;
}
