#include "gif2bmp/core/IndexedBmpWriter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dpi

void PutU16(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t value)
{
    PutU16(at, value & 0xFFFF);
    PutU16(at + 2, value >> 16);
}

}  // namespace

BmpFileImage WriteIndexedBmp(const IndexedPicture& picture)
{
    const std::size_t width = static_cast<std::size_t>(picture.width);
    const std::size_t height = static_cast<std::size_t>(picture.height);
    const std::size_t colourCount = std::min<std::size_t>(picture.colours.size(), 256);
    const std::size_t rowBytes = (width + 3) & ~std::size_t{3};
    const std::size_t pixelOffset = kFileHeaderBytes + kInfoHeaderBytes + 4 * colourCount;
    const std::size_t totalBytes = pixelOffset + rowBytes * height;

    BmpFileImage file(totalBytes, 0);
    std::uint8_t* out = file.data();
    out[0] = 'B';
    out[1] = 'M';
    PutU32(out + 2, static_cast<std::uint32_t>(totalBytes));
    PutU32(out + 10, static_cast<std::uint32_t>(pixelOffset));

    std::uint8_t* info = out + kFileHeaderBytes;
    PutU32(info + 0, kInfoHeaderBytes);
    PutU32(info + 4, static_cast<std::uint32_t>(width));
    PutU32(info + 8, static_cast<std::uint32_t>(height));
    PutU16(info + 12, 1);  // planes
    PutU16(info + 14, 8);  // bits per pixel
    PutU32(info + 16, 0);  // uncompressed
    PutU32(info + 20, static_cast<std::uint32_t>(rowBytes * height));
    PutU32(info + 24, kPixelsPerMetre);
    PutU32(info + 28, kPixelsPerMetre);
    PutU32(info + 32, static_cast<std::uint32_t>(colourCount));

    std::uint8_t* table = info + kInfoHeaderBytes;
    for (std::size_t i = 0; i < colourCount; ++i) {
        const PictureColour& colour = picture.colours[i];
        table[0] = colour.blue;
        table[1] = colour.green;
        table[2] = colour.red;
        table += 4;
    }

    // BMP rows run bottom to top. Pixels the picture does not hold stay
    // index 0 rather than being read from past its end.
    const std::size_t held = picture.indices.size();
    for (std::size_t y = 0; y < height && y * width < held; ++y) {
        const std::uint8_t* source = picture.indices.data() + y * width;
        std::uint8_t* row = out + pixelOffset + (height - 1 - y) * rowBytes;
        std::memcpy(row, source, std::min(width, held - y * width));
    }
    return file;
}
