#include "ulvport/core/transfer/ZmodemCrc.h"

#include <algorithm>
#include <array>
#include <limits>

#include <zlib.h>

namespace ulvport::zmodem {
namespace {

constexpr std::array<uint16_t, 256> MakeCrc16Table()
{
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint32_t, 256> MakeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t crc = i;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
        table[i] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kCrc16Table = MakeCrc16Table();
constexpr std::array<uint32_t, 256> kCrc32Table = MakeCrc32Table();

} // namespace

uint16_t Crc16Update(uint16_t crc, uint8_t byte)
{
    return static_cast<uint16_t>((crc << 8) ^ kCrc16Table[((crc >> 8) ^ byte) & 0xFF]);
}

uint16_t Crc16(const uint8_t* data, size_t count, uint16_t crc)
{
    for (size_t i = 0; i < count; ++i)
        crc = Crc16Update(crc, data[i]);
    return crc;
}

uint32_t Crc32Update(uint32_t crc, uint8_t byte)
{
    return kCrc32Table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

// zlib's routine works on many bytes at a time; it takes and gives the
// inverted value.
uint32_t Crc32Raw(const uint8_t* data, size_t count, uint32_t crc)
{
    uLong value = ~crc & 0xFFFFFFFFu;
    while (count > 0) {
        const uInt piece = static_cast<uInt>(std::min<size_t>(count, std::numeric_limits<uInt>::max()));
        value = crc32(value, data, piece);
        data += piece;
        count -= piece;
    }
    return ~static_cast<uint32_t>(value);
}

} // namespace ulvport::zmodem
