#include "tests/display/dib/BmpBuilder.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
{
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

void PutPixel(std::vector<std::uint8_t>& out, std::size_t row, int x, int bitCount, std::uint32_t value)
{
    const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(bitCount);
    std::uint8_t* p = out.data() + row + bit / 8;
    if (bitCount < 8) {
        const int shift = 8 - bitCount - static_cast<int>(bit % 8);
        *p = static_cast<std::uint8_t>(*p | (value & ((1u << bitCount) - 1)) << shift);
    } else if (bitCount == 8) {
        *p = static_cast<std::uint8_t>(value);
    } else {
        p[0] = static_cast<std::uint8_t>(value);        // blue
        p[1] = static_cast<std::uint8_t>(value >> 8);   // green
        p[2] = static_cast<std::uint8_t>(value >> 16);  // red
    }
}

}  // namespace

std::vector<std::uint8_t> BuildBmp(const BmpShape& shape)
{
    const std::size_t rowBytes = (static_cast<std::size_t>(shape.bitCount) * shape.width + 31) / 32 * 4;
    const std::size_t tableBytes = 4 * shape.table.size();
    const std::size_t pixelStart = 54 + tableBytes;
    std::vector<std::uint8_t> out(pixelStart + rowBytes * shape.height, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, shape.sizeField.value_or(static_cast<std::uint32_t>(out.size())));
    Put32(out, 10, shape.offsetField.value_or(static_cast<std::uint32_t>(pixelStart)));
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<std::uint32_t>(shape.width));
    Put32(out, 22, static_cast<std::uint32_t>(shape.topDown ? -shape.height : shape.height));
    Put16(out, 26, 1);
    Put16(out, 28, static_cast<std::uint32_t>(shape.bitCount));
    Put32(out, 30, shape.compression);
    Put32(out, 34, static_cast<std::uint32_t>(rowBytes * shape.height));
    Put32(out, 46, static_cast<std::uint32_t>(shape.table.size()));
    for (std::size_t i = 0; i < shape.table.size(); ++i) {
        out[54 + 4 * i] = shape.table[i].blue;
        out[55 + 4 * i] = shape.table[i].green;
        out[56 + 4 * i] = shape.table[i].red;
    }
    for (int y = 0; y < shape.height; ++y) {
        const int fileRow = shape.topDown ? y : shape.height - 1 - y;
        for (int x = 0; x < shape.width; ++x)
            PutPixel(out, pixelStart + static_cast<std::size_t>(fileRow) * rowBytes, x, shape.bitCount,
                     shape.pixel(x, y));
    }
    return out;
}

std::uint32_t Opaque(std::uint32_t rgb)
{
    return 0xFF000000u | rgb;
}
