#include <gtest/gtest.h>

#include "display/core/dib/PagePalette.h"
#include "gif2bmp/core/Gif2Bmp.h"
#include "tests/display/dib/BmpBuilder.h"
#include "tests/display/dib/DibTestSupport.h"
#include "tests/gif2bmp/GifWriter.h"

namespace {

std::uint32_t Rgb(const BmpColour& c)
{
    return std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
}

struct FormatCase {
    int bitCount;
    int tableSize;
    std::uint32_t (*pixel)(int x, int y);
};

BmpColour TableColour(int i)
{
    return {static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(i ^ 0x5A)};
}

const FormatCase kFormats[] = {
    {1, 2, [](int x, int y) { return static_cast<std::uint32_t>((x * 3 + y) % 2); }},
    {4, 16, [](int x, int y) { return static_cast<std::uint32_t>((x + 2 * y) % 16); }},
    {8, 256, [](int x, int y) { return static_cast<std::uint32_t>((x * 7 + y * 13) % 256); }},
    {24, 0, [](int x, int y) { return static_cast<std::uint32_t>((x * 19) << 16 | (y * 50) << 8 | (x + y) * 5); }},
    {32, 0, [](int x, int y) { return static_cast<std::uint32_t>((y * 40) << 16 | (x * 9) << 8 | 77); }},
};

// A 13 x 5 test bitmap in the given format, every pixel from its pattern.
BmpShape ShapeOfFormat(const FormatCase& format, bool topDown)
{
    BmpShape shape;
    shape.width = 13;  // odd: rows need padding and split bytes
    shape.height = 5;
    shape.bitCount = format.bitCount;
    shape.topDown = topDown;
    for (int i = 0; i < format.tableSize; ++i)
        shape.table.push_back(TableColour(i));
    shape.pixel = format.pixel;
    return shape;
}

std::uint32_t Expected(const BmpShape& shape, int x, int y)
{
    const std::uint32_t value = shape.pixel(x, y);
    return Opaque(shape.bitCount <= 8 ? Rgb(shape.table[value]) : value);
}

TEST(PageDibDraw, EveryFormatDrawsItsPixelsBottomUpAndTopDown)
{
    for (const FormatCase& format : kFormats) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << format.bitCount << " bits, top-down " << topDown);
            const BmpShape shape = ShapeOfFormat(format, topDown);
            CPageDibFile dib;
            ASSERT_TRUE(LoadBytes(dib, BuildBmp(shape)));
            EXPECT_EQ(dib.Width(), 13);
            EXPECT_EQ(dib.Height(), 5);
            CapturingDevice device;
            PagePalette palette;
            dib.Draw(device, palette, 0, 0, 7, 9, 0, 0, true);
            ASSERT_EQ(device.Lines(), std::vector<std::string>{"image 7 9 13x5"});
            const CapturedPicture& picture = device.pictures.at(0);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 13; ++x)
                    ASSERT_EQ(picture.at(x, y), Expected(shape, x, y)) << x << "," << y;
        }
    }
}

TEST(PageDibDraw, SourceRectangleSelectsPartOfTheBitmap)
{
    const BmpShape shape = ShapeOfFormat(kFormats[3], false);
    CPageDibFile dib;
    ASSERT_TRUE(LoadBytes(dib, BuildBmp(shape)));
    CapturingDevice device;
    PagePalette palette;
    dib.Draw(device, palette, 2, 1, 0, 0, 3, 2, false);
    dib.Draw(device, palette, 10, 3, 0, 0, 50, 50, false);  // cut at the bitmap's edge
    ASSERT_EQ(device.Lines(), (std::vector<std::string>{"image 0 0 3x2", "image 0 0 3x2"}));
    EXPECT_EQ(device.pictures[0].at(0, 0), Expected(shape, 2, 1));
    EXPECT_EQ(device.pictures[0].at(2, 1), Expected(shape, 4, 2));
    EXPECT_EQ(device.pictures[1].at(2, 1), Expected(shape, 12, 4));
}

TEST(PageDibDraw, DeviceBitmapIsMadeAtTheFirstDrawAndKept)
{
    CPageDibFile dib;
    ASSERT_TRUE(LoadBytes(dib, BuildBmp(ShapeOfFormat(kFormats[2], false))));
    EXPECT_FALSE(dib.HasDeviceBitmap());
    EXPECT_TRUE(dib.DeviceBitmapView().empty());
    CapturingDevice device;
    PagePalette palette;
    dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, false);
    ASSERT_TRUE(dib.HasDeviceBitmap());
    const std::uint32_t* first = dib.DeviceBitmapView().pixels;
    dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, false);  // a paint pass reuses it
    EXPECT_EQ(dib.DeviceBitmapView().pixels, first);
    dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, true);   // a re-layout pass makes it again
    EXPECT_EQ(device.pictures.size(), 3u);
    EXPECT_EQ(device.pictures[2].pixels, device.pictures[0].pixels);
}

TEST(PageDibDraw, UnloadedBitmapDrawsNothing)
{
    CPageDibFile dib;
    CapturingDevice device;
    PagePalette palette;
    dib.Draw(device, palette, 0, 0, 5, 5, 0, 0, true);
    EXPECT_TRUE(device.Lines().empty());
    EXPECT_EQ(dib.Width(), 0);
    EXPECT_EQ(dib.Height(), 0);
}

TEST(PageDibDraw, RowsMissingFromATruncatedFileStayTransparent)
{
    BmpShape shape = ShapeOfFormat(kFormats[3], false);
    std::vector<std::uint8_t> bytes = BuildBmp(shape);
    bytes.resize(bytes.size() - 2 * 40 - 20);  // the top two rows and half of the third are gone
    CPageDibFile dib;
    ASSERT_TRUE(LoadBytes(dib, bytes));
    EXPECT_EQ(dib.Height(), 5);
    CapturingDevice device;
    PagePalette palette;
    dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, true);
    const CapturedPicture& picture = device.pictures.at(0);
    EXPECT_EQ(picture.at(0, 0), 0u);
    EXPECT_EQ(picture.at(12, 1), 0u);
    EXPECT_EQ(picture.at(0, 2), Expected(shape, 0, 2));   // first half of row 2 arrived
    EXPECT_EQ(picture.at(12, 2), 0u);
    EXPECT_EQ(picture.at(12, 4), Expected(shape, 12, 4));
}

TEST(PageDibDraw, IndexPastTheColourTableShowsBlack)
{
    BmpShape shape;
    shape.width = 2;
    shape.bitCount = 8;
    shape.table = {{1, 2, 3}, {4, 5, 6}};
    shape.pixel = [](int x, int) { return x == 0 ? 1u : 200u; };
    CPageDibFile dib;
    ASSERT_TRUE(LoadBytes(dib, BuildBmp(shape)));
    CapturingDevice device;
    PagePalette palette;
    dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, true);
    EXPECT_EQ(device.pictures.at(0).at(0, 0), Opaque(0x040506));
    EXPECT_EQ(device.pictures.at(0).at(1, 0), Opaque(0));
}

TEST(PageDibDraw, BitmapsThatCannotBeDrawnTakeNoRoom)
{
    struct Case {
        const char* what;
        int width, height, bitCount;
        std::uint32_t compression;
    };
    const Case cases[] = {
        {"wider than the page's sizes", 40000, 1, 8, 0},
        {"too many pixels", 5000, 5000, 1, 0},
        {"bit-field coded", 4, 4, 8, 3},
        {"bit count 7", 4, 4, 7, 0},
        {"zero width", 0, 4, 24, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BmpShape shape;
        shape.width = 1;
        shape.height = 1;
        shape.bitCount = c.bitCount == 7 ? 8 : c.bitCount;
        shape.compression = c.compression;
        std::vector<std::uint8_t> bytes = BuildBmp(shape);
        // The header claims sizes the data never backs.
        for (int i = 0; i < 4; ++i) {
            bytes[18 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.width) >> (8 * i));
            bytes[22 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.height) >> (8 * i));
        }
        bytes[28] = static_cast<std::uint8_t>(c.bitCount);
        CPageDibFile dib;
        ASSERT_TRUE(LoadBytes(dib, bytes));
        EXPECT_EQ(dib.Width(), 0);
        EXPECT_EQ(dib.Height(), 0);
        CapturingDevice device;
        PagePalette palette;
        dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, true);
        EXPECT_TRUE(device.Lines().empty());
    }
}

TEST(PageDibDraw, ConvertedGifDrawsWithTransparentPixelsInPageGrey)
{
    GifTestFrame frame = DiagonalFrame(5, 4, 3);
    frame.transparent = 1;
    frame.interlaced = true;
    const std::vector<std::uint8_t> gif =
        WriteTestGif({5, 4, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}}, {frame}});
    CPageDibFile dib;
    ASSERT_TRUE(LoadFromMemory(GifBytesToBmp(gif), dib));
    ASSERT_EQ(dib.Width(), 5);
    ASSERT_EQ(dib.Height(), 4);
    CapturingDevice device;
    PagePalette palette;
    dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, true);
    const std::uint32_t colours[] = {Opaque(0xFF0000), Opaque(0xC0C0C0), Opaque(0x0000FF)};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(device.pictures.at(0).at(x, y), colours[(x + y) % 3]) << x << "," << y;
}

}  // namespace
