#include "display/core/dib/DibFormat.h"

#include <cstdlib>

std::uint16_t ReadLe16(const std::uint8_t* at)
{
    return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t ReadLe32(const std::uint8_t* at)
{
    return ReadLe16(at) | static_cast<std::uint32_t>(ReadLe16(at + 2)) << 16;
}

std::optional<BitmapFileHeader> ParseFileHeader(std::span<const std::uint8_t> file)
{
    if (file.size() < kDibFileHeaderBytes)
        return std::nullopt;
    const std::uint8_t* at = file.data();
    BitmapFileHeader header;
    header.type = ReadLe16(at);
    header.size = ReadLe32(at + 2);
    header.reserved1 = ReadLe16(at + 6);
    header.reserved2 = ReadLe16(at + 8);
    header.offBits = ReadLe32(at + 10);
    return header;
}

std::optional<DibInfo> ParseDibInfo(std::span<const std::uint8_t> bits)
{
    if (bits.size() < kDibInfoHeaderBytes)
        return std::nullopt;
    DibInfo info;
    info.width = static_cast<std::int32_t>(ReadLe32(bits.data() + 4));
    info.height = static_cast<std::int32_t>(ReadLe32(bits.data() + 8));
    info.bitCount = ReadLe16(bits.data() + 14);
    info.compression = ReadLe32(bits.data() + 16);
    return info;
}

std::uint32_t DibRowBytes(const DibInfo& info)
{
    if (info.width <= 0 || info.width > kDibMaxSide || info.bitCount == 0 || info.bitCount > 32)
        return 0;
    const std::uint64_t bitsPerRow = std::uint64_t{info.bitCount} * static_cast<std::uint64_t>(info.width);
    return static_cast<std::uint32_t>((bitsPerRow + 31) / 32 * 4);
}

std::optional<DibGeometry> DrawableGeometry(const DibInfo& info)
{
    constexpr std::uint32_t kUncompressed = 0, kRle8 = 1, kRle4 = 2;
    switch (info.bitCount) {
    case 1: case 4: case 8: case 16: case 24: case 32:
        break;
    default:
        return std::nullopt;
    }
    const bool runLength = (info.compression == kRle8 && info.bitCount == 8)
                           || (info.compression == kRle4 && info.bitCount == 4);
    if (info.compression != kUncompressed && !runLength)
        return std::nullopt;
    // Run-length codes run from the bottom row up only. The magnitude of
    // INT32_MIN does not fit; it is out of range anyway.
    if ((runLength && info.height < 0) || info.height == INT32_MIN)
        return std::nullopt;
    const int width = info.width;
    const int height = std::abs(info.height);
    if (width < 1 || width > kDibMaxSide || height < 1 || height > kDibMaxSide
        || std::int64_t{width} * height > kDibMaxPixels)
        return std::nullopt;
    return DibGeometry{width, height, info.height < 0, info.bitCount, DibRowBytes(info), info.compression};
}
