// Arbitrary terminal input, cut into arbitrary reads, through the watch for a
// ZMODEM sender's first header: every byte reaches the screen once and in
// order unless it belongs to the header found, a found header is a ZRQINIT
// with a good CRC, and nothing is held that is not released.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ulvport/core/transfer/ZmodemCrc.h"
#include "ulvport/core/transfer/ZmodemStartDetector.h"
#include "ulvport/core/transfer/ZmodemWire.h"

using namespace ulvport::zmodem;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckHeader(const std::string& afterZdle)
{
    Check(afterZdle.size() == 15 && afterZdle[0] == static_cast<char>(ZHEX));
    uint8_t raw[7];
    for (int i = 0; i < 7; ++i) {
        const int high = HexDigitValue(static_cast<uint8_t>(afterZdle[1 + 2 * i]));
        const int low = HexDigitValue(static_cast<uint8_t>(afterZdle[2 + 2 * i]));
        Check(high >= 0 && low >= 0);
        raw[i] = static_cast<uint8_t>(high << 4 | low);
    }
    Check(raw[0] == ZRQINIT && Crc16(raw, 7) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const size_t chunk = 1 + data[0] % 32;
    data += 1;
    size -= 1;

    ZmodemStartDetector detector;
    std::string out;  // screen bytes and found headers, in line order
    size_t at = 0;
    while (at < size) {
        const size_t count = std::min(chunk, size - at);
        size_t used = 0;
        while (used < count) {
            ZmodemStartDetector::Scan scan = detector.Feed(data + at + used, count - used);
            Check(scan.used > 0 && scan.used <= count - used);
            used += scan.used;
            out += scan.show;
            if (scan.headerFound) {
                CheckHeader(scan.headerAfterZdle);
                Check(scan.header.size() >= scan.headerAfterZdle.size() + 1);
                out += scan.header;
            }
        }
        at += count;
    }
    out += detector.Release();
    Check(!detector.Holding());
    Check(out == std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
