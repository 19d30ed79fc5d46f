#include "display/core/dib/DibRle.h"

#include <algorithm>

namespace {

// Where the next pixel goes; y counts rows from the bottom, as the codes do.
class RleCanvas {
public:
    RleCanvas(const DibGeometry& geometry, std::span<const std::uint32_t> table, DeviceBitmap& bitmap)
        : m_width(geometry.width), m_height(geometry.height), m_table(table), m_bitmap(bitmap)
    {
    }

    bool Finished() const { return m_y >= m_height; }
    // Positions stop at the edges, so no number of codes can overflow them;
    // a pixel past an edge, or naming no colour of the table, is dropped here.
    void Put(std::uint8_t index)
    {
        if (m_x >= m_width || Finished() || index >= m_table.size())
            return;
        m_bitmap.pixels[static_cast<std::size_t>(m_height - 1 - m_y) * static_cast<std::size_t>(m_width)
                        + static_cast<std::size_t>(m_x)] = m_table[index];
        ++m_x;
    }
    void EndOfLine()
    {
        m_x = 0;
        ++m_y;
    }
    void Move(int dx, int dy)
    {
        m_x = std::min(m_x + dx, m_width);
        m_y = std::min(m_y + dy, m_height);
    }

private:
    int m_x = 0, m_y = 0;
    int m_width, m_height;
    std::span<const std::uint32_t> m_table;
    DeviceBitmap& m_bitmap;
};

// The n-th pixel of a run: RLE4 alternates the two nibbles of its byte.
std::uint8_t RunPixel(std::uint8_t value, int n, bool nibbles)
{
    if (!nibbles)
        return value;
    return n % 2 == 0 ? static_cast<std::uint8_t>(value >> 4) : static_cast<std::uint8_t>(value & 0x0F);
}

}  // namespace

void DecodeRleDib(std::span<const std::uint8_t> codes, const DibGeometry& geometry,
                  std::span<const std::uint32_t> table, DeviceBitmap& bitmap)
{
    const bool nibbles = geometry.bitCount == 4;
    RleCanvas canvas(geometry, table, bitmap);
    std::size_t pos = 0;
    while (pos + 2 <= codes.size() && !canvas.Finished()) {
        const int count = codes[pos];
        const std::uint8_t value = codes[pos + 1];
        pos += 2;
        if (count > 0) {  // a run of one value (RLE4: of two alternating ones)
            for (int n = 0; n < count; ++n)
                canvas.Put(RunPixel(value, n, nibbles));
            continue;
        }
        if (value == 0) {
            canvas.EndOfLine();
        } else if (value == 1) {
            return;  // end of the bitmap
        } else if (value == 2) {
            if (pos + 2 > codes.size())
                return;
            canvas.Move(codes[pos], codes[pos + 1]);
            pos += 2;
        } else {  // `value` pixels given one by one, padded to a 16-bit boundary
            const std::size_t bytes = nibbles ? (value + 1u) / 2 : value;
            for (int n = 0; n < value; ++n) {
                const std::size_t at = pos + (nibbles ? static_cast<std::size_t>(n) / 2 : static_cast<std::size_t>(n));
                if (at >= codes.size())
                    return;
                canvas.Put(RunPixel(codes[at], n, nibbles));
            }
            pos += (bytes + 1) & ~std::size_t{1};
        }
    }
}
