#include <gtest/gtest.h>

#include "display/core/dib/PagePalette.h"
#include "tests/display/dib/BmpBuilder.h"
#include "tests/display/dib/DibTestSupport.h"

namespace {

BmpColour Colour(int i)
{
    return {static_cast<std::uint8_t>(i * 16), static_cast<std::uint8_t>(i), 99};
}

std::uint32_t C(int i)
{
    const BmpColour c = Colour(i);
    return Opaque(std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue);
}

constexpr std::uint32_t T = 0;  // never written: transparent

// A run-length coded bitmap of the given codes.
std::vector<std::uint8_t> RleBmp(int width, int height, int bitCount, std::vector<std::uint8_t> codes,
                                 bool topDown = false)
{
    BmpShape shape;
    shape.width = width;
    shape.height = height;
    shape.topDown = topDown;
    shape.bitCount = bitCount;
    for (int i = 0; i < (1 << bitCount); ++i)
        shape.table.push_back(Colour(i));
    shape.compression = bitCount == 8 ? 1 : 2;
    std::vector<std::uint8_t> bytes = BuildBmp(shape);
    bytes.resize(54 + 4 * shape.table.size());
    bytes.insert(bytes.end(), codes.begin(), codes.end());
    const auto size = static_cast<std::uint32_t>(bytes.size());
    for (int i = 0; i < 4; ++i)
        bytes[2 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return bytes;
}

std::vector<std::uint32_t> Drawn(const std::vector<std::uint8_t>& bmp)
{
    CPageDibFile dib;
    EXPECT_TRUE(LoadBytes(dib, bmp));
    CapturingDevice device;
    PagePalette palette;
    dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, true);
    return device.pictures.empty() ? std::vector<std::uint32_t>{} : device.pictures[0].pixels;
}

TEST(PageDibRle, EightBitRunsAbsoluteRunsAndDeltas)
{
    const std::vector<std::uint8_t> codes = {
        3, 1, 0, 0,              // bottom row: three of colour 1, end of line
        0, 3, 2, 3, 0, 0, 0, 0,  // three pixels one by one (padded), end of line
        0, 2, 1, 0, 2, 3, 0, 1,  // move right by one, two of colour 3, end of bitmap
    };
    EXPECT_EQ(Drawn(RleBmp(4, 3, 8, codes)), (std::vector<std::uint32_t>{
                                                 T, C(3), C(3), T,
                                                 C(2), C(3), C(0), T,
                                                 C(1), C(1), C(1), T}));
}

TEST(PageDibRle, FourBitRunsAlternateTheirTwoColours)
{
    const std::vector<std::uint8_t> codes = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 2, 0xAB, 0, 1};
    EXPECT_EQ(Drawn(RleBmp(5, 2, 4, codes)), (std::vector<std::uint32_t>{
                                                 C(3), C(4), C(5), C(10), C(11),
                                                 C(1), C(2), C(1), C(2), C(1)}));
}

TEST(PageDibRle, RunsAreCutAtTheEdgesAndBrokenCodesKeepWhatCameBefore)
{
    // A run far past the row's end, a delta far past the top.
    EXPECT_EQ(Drawn(RleBmp(2, 2, 8, {255, 1, 0, 0, 1, 2, 0, 2, 200, 200, 5, 3})),
              (std::vector<std::uint32_t>{C(2), T, C(1), C(1)}));
    // Codes that stop in the middle of a pixel-by-pixel run.
    EXPECT_EQ(Drawn(RleBmp(3, 1, 8, {0, 5, 1, 2})), (std::vector<std::uint32_t>{C(1), C(2), T}));
    // No codes at all.
    EXPECT_EQ(Drawn(RleBmp(2, 1, 8, {})), (std::vector<std::uint32_t>{T, T}));
}

TEST(PageDibRle, TopDownRunLengthBitmapIsNotDrawn)
{
    CPageDibFile dib;
    ASSERT_TRUE(LoadBytes(dib, RleBmp(2, 2, 8, {2, 1, 0, 1}, true)));
    EXPECT_EQ(dib.Width(), 0);
    CapturingDevice device;
    PagePalette palette;
    dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, true);
    EXPECT_TRUE(device.Lines().empty());
}

}  // namespace
