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

std::vector<std::uint8_t> BuildBmp(const BmpSpec& spec)
{
    const std::size_t rowBytes = (static_cast<std::size_t>(spec.bitCount) * spec.width + 31) / 32 * 4;
    const std::size_t tableBytes = 4 * spec.table.size();
    const std::size_t pixelStart = 54 + tableBytes;
    std::vector<std::uint8_t> out(pixelStart + rowBytes * spec.height, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, spec.sizeField.value_or(static_cast<std::uint32_t>(out.size())));
    Put32(out, 10, spec.offsetField.value_or(static_cast<std::uint32_t>(pixelStart)));
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<std::uint32_t>(spec.width));
    Put32(out, 22, static_cast<std::uint32_t>(spec.topDown ? -spec.height : spec.height));
    Put16(out, 26, 1);
    Put16(out, 28, static_cast<std::uint32_t>(spec.bitCount));
    Put32(out, 30, spec.compression);
    Put32(out, 34, static_cast<std::uint32_t>(rowBytes * spec.height));
    Put32(out, 46, static_cast<std::uint32_t>(spec.table.size()));
    for (std::size_t i = 0; i < spec.table.size(); ++i) {
        out[54 + 4 * i] = spec.table[i].blue;
        out[55 + 4 * i] = spec.table[i].green;
        out[56 + 4 * i] = spec.table[i].red;
    }
    for (int y = 0; y < spec.height; ++y) {
        const int fileRow = spec.topDown ? y : spec.height - 1 - y;
        for (int x = 0; x < spec.width; ++x)
            PutPixel(out, pixelStart + static_cast<std::size_t>(fileRow) * rowBytes, x, spec.bitCount,
                     spec.pixel(x, y));
    }
    return out;
}

std::uint32_t Opaque(std::uint32_t rgb)
{
    return 0xFF000000u | rgb;
}
