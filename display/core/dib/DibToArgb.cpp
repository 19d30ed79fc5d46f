#include "display/core/dib/DibToArgb.h"

#include "display/core/dib/DibRle.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::uint32_t kOpaque = 0xFF000000u;
constexpr std::uint32_t kOpaqueBlack = kOpaque;

std::uint32_t Argb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return kOpaque | std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue;
}

std::vector<std::uint32_t> ReadColourTable(std::span<const std::uint8_t> bits, int entries)
{
    std::vector<std::uint32_t> table(256, kOpaqueBlack);
    const std::size_t fit = bits.size() > kDibInfoHeaderBytes ? (bits.size() - kDibInfoHeaderBytes) / 4 : 0;
    const std::size_t count = std::min({static_cast<std::size_t>(std::max(entries, 0)), fit, table.size()});
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = bits.data() + kDibInfoHeaderBytes + 4 * i;
        table[i] = Argb(entry[2], entry[1], entry[0]);
    }
    return table;
}

// Expands 5 bits of colour to 8.
std::uint8_t Widen5(std::uint32_t value)
{
    const std::uint32_t v = value & 0x1F;
    return static_cast<std::uint8_t>(v << 3 | v >> 2);
}

// One row: `row` holds `available` bytes of the row, which may be fewer than
// a whole row at the end of the bits.
void ConvertRow(const std::uint8_t* row, std::size_t available, const DibGeometry& geometry,
                const std::vector<std::uint32_t>& table, std::uint32_t* out)
{
    const int bitCount = geometry.bitCount;
    for (int x = 0; x < geometry.width; ++x) {
        const std::size_t firstBit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount);
        const std::size_t lastByte = (firstBit + static_cast<std::size_t>(bitCount) - 1) / 8;
        if (lastByte >= available)
            return;
        const std::uint8_t* p = row + firstBit / 8;
        switch (bitCount) {
        case 1:
        case 4: {
            const int shift = 8 - bitCount - static_cast<int>(firstBit % 8);
            out[x] = table[(p[0] >> shift) & ((1u << bitCount) - 1)];
            break;
        }
        case 8:
            out[x] = table[p[0]];
            break;
        case 16: {
            const std::uint32_t v = ReadLe16(p);  // x rrrrr ggggg bbbbb
            out[x] = Argb(Widen5(v >> 10), Widen5(v >> 5), Widen5(v));
            break;
        }
        default:  // 24 and 32: blue, green, red (and a byte left unused)
            out[x] = Argb(p[2], p[1], p[0]);
            break;
        }
    }
}

}  // namespace

DeviceBitmap ConvertDibToArgb(std::span<const std::uint8_t> bits, const DibGeometry& geometry,
                              std::size_t pixelOffset, int tableEntries)
{
    DeviceBitmap bitmap;
    bitmap.width = geometry.width;
    bitmap.height = geometry.height;
    bitmap.pixels.assign(static_cast<std::size_t>(geometry.width) * static_cast<std::size_t>(geometry.height), 0);
    const std::vector<std::uint32_t> table = ReadColourTable(bits, geometry.bitCount <= 8 ? tableEntries : 0);
    if (geometry.compression != 0) {
        if (pixelOffset < bits.size())
            DecodeRleDib(bits.subspan(pixelOffset), geometry, table, bitmap);
        return bitmap;
    }
    for (int fileRow = 0; fileRow < geometry.height; ++fileRow) {
        const std::size_t start = pixelOffset + static_cast<std::size_t>(fileRow) * geometry.rowBytes;
        if (start >= bits.size())
            break;
        const std::size_t available = std::min<std::size_t>(geometry.rowBytes, bits.size() - start);
        const int y = geometry.topDown ? fileRow : geometry.height - 1 - fileRow;
        ConvertRow(bits.data() + start, available, geometry, table,
                   bitmap.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(geometry.width));
    }
    return bitmap;
}
