#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "gif2bmp/core/Gif2Bmp.h"
#include "gif2bmp/core/IndexedBmpWriter.h"
#include "tests/gif2bmp/GifWriter.h"

namespace {

std::uint32_t U32(const BmpFileImage& b, std::size_t at)
{
    return b.at(at) | b.at(at + 1) << 8 | b.at(at + 2) << 16 | static_cast<std::uint32_t>(b.at(at + 3)) << 24;
}

// Reads back what the converter wrote: an 8-bit bottom-up BMP.
struct BmpProbe {
    const BmpFileImage& file;
    std::uint32_t width() const { return U32(file, 18); }
    std::uint32_t height() const { return U32(file, 22); }
    GifTestColour at(std::uint32_t x, std::uint32_t y) const
    {
        const std::uint32_t rowBytes = (width() + 3) & ~3u;
        const std::uint8_t index = file.at(U32(file, 10) + (height() - 1 - y) * rowBytes + x);
        EXPECT_LT(index, U32(file, 46)) << "index past the colour table";
        const std::size_t entry = 54 + 4 * std::size_t{index};
        return {file.at(entry + 2), file.at(entry + 1), file.at(entry)};
    }
};

const std::vector<GifTestColour> kFour = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
const GifTestColour kGrey{192, 192, 192};

std::unique_ptr<BmpFileImage> Convert(const GifTestFile& gif)
{
    const std::vector<std::uint8_t> bytes = WriteTestGif(gif);
    return GifBytesToBmp(bytes);
}

void ExpectDiagonal(const BmpProbe& bmp, int width, int height, int colours)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(bmp.at(x, y), kFour[(x + y) % colours]) << x << "," << y;
}

TEST(Gif2Bmp, WritesACompleteEightBitBmpFile)
{
    auto bmp = Convert({5, 3, kFour, {DiagonalFrame(5, 3, 4)}});
    ASSERT_NE(bmp, nullptr);
    const BmpFileImage& b = *bmp;
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(b[28], 8);                        // bits per pixel
    EXPECT_EQ(U32(b, 30), 0u);                  // uncompressed
    const std::uint32_t colours = U32(b, 46);
    EXPECT_EQ(U32(b, 10), 54 + 4 * colours);    // rows right after the table
    EXPECT_EQ(b.size(), 54 + 4 * colours + 8 * 3);  // rows padded to 4 bytes
    BmpProbe probe{b};
    EXPECT_EQ(probe.width(), 5u);
    EXPECT_EQ(probe.height(), 3u);
    ExpectDiagonal(probe, 5, 3, 4);
}

TEST(Gif2Bmp, WriterFillsPixelsThePictureDoesNotHoldWithIndexZero)
{
    IndexedPicture picture;
    picture.width = 3;
    picture.height = 2;
    picture.colours = {{1, 2, 3}, {4, 5, 6}};
    picture.indices = {1, 1, 1, 1};  // two short of 3 x 2
    const BmpFileImage bmp = WriteIndexedBmp(picture);
    ASSERT_EQ(bmp.size(), 54u + 4 * 2 + 4 * 2);
    BmpProbe probe{bmp};
    EXPECT_EQ(probe.at(2, 0), (GifTestColour{4, 5, 6}));
    EXPECT_EQ(probe.at(0, 1), (GifTestColour{4, 5, 6}));
    EXPECT_EQ(probe.at(1, 1), (GifTestColour{1, 2, 3}));
    EXPECT_EQ(probe.at(2, 1), (GifTestColour{1, 2, 3}));
}

TEST(Gif2Bmp, InterlacedRowsComeOutInPictureOrder)
{
    for (int height : {1, 2, 3, 5, 9, 17}) {
        GifTestFrame frame = DiagonalFrame(3, height, 4);
        frame.interlaced = true;
        auto bmp = Convert({3, height, kFour, {frame}});
        ASSERT_NE(bmp, nullptr) << height;
        ExpectDiagonal(BmpProbe{*bmp}, 3, height, 4);
    }
}

TEST(Gif2Bmp, TransparentPixelsTakeThePageGrey)
{
    GifTestFrame frame = DiagonalFrame(4, 4, 4);
    frame.transparent = 2;
    auto bmp = Convert({4, 4, kFour, {frame}});
    ASSERT_NE(bmp, nullptr);
    BmpProbe probe{*bmp};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(probe.at(x, y), (x + y) % 4 == 2 ? kGrey : kFour[(x + y) % 4]);
}

TEST(Gif2Bmp, TransparentIndexPastTheTableStillShowsGrey)
{
    GifTestFrame frame = DiagonalFrame(2, 2, 2);
    frame.transparent = 9;  // no such colour: nothing is transparent
    auto bmp = Convert({2, 2, {{1, 2, 3}, {4, 5, 6}}, {frame}});
    ASSERT_NE(bmp, nullptr);
    BmpProbe probe{*bmp};
    EXPECT_EQ(probe.at(0, 0), (GifTestColour{1, 2, 3}));
    EXPECT_EQ(probe.at(1, 0), (GifTestColour{4, 5, 6}));
}

TEST(Gif2Bmp, OnlyTheFirstFrameOfAnAnimationIsKept)
{
    GifTestFrame second = DiagonalFrame(4, 2, 1);  // all index 0
    GifTestFile gif{4, 2, kFour, {DiagonalFrame(4, 2, 4), second}};
    auto bmp = Convert(gif);
    ASSERT_NE(bmp, nullptr);
    ExpectDiagonal(BmpProbe{*bmp}, 4, 2, 4);
}

TEST(Gif2Bmp, FrameSmallerThanTheScreenSitsOnGrey)
{
    GifTestFrame frame = DiagonalFrame(2, 2, 1);
    frame.left = 1;
    frame.top = 2;
    frame.localColours = {{10, 20, 30}, {0, 0, 0}};
    auto bmp = Convert({4, 5, kFour, {frame}});
    ASSERT_NE(bmp, nullptr);
    BmpProbe probe{*bmp};
    ASSERT_EQ(probe.width(), 4u);
    ASSERT_EQ(probe.height(), 5u);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 4; ++x) {
            const bool inside = x >= 1 && x < 3 && y >= 2 && y < 4;
            EXPECT_EQ(probe.at(x, y), (inside ? GifTestColour{10, 20, 30} : kGrey)) << x << "," << y;
        }
}

TEST(Gif2Bmp, FrameReachingPastTheScreenGrowsThePicture)
{
    GifTestFrame frame = DiagonalFrame(3, 2, 4);
    frame.left = 2;
    auto bmp = Convert({1, 1, kFour, {frame}});
    ASSERT_NE(bmp, nullptr);
    BmpProbe probe{*bmp};
    EXPECT_EQ(probe.width(), 5u);
    EXPECT_EQ(probe.height(), 2u);
    EXPECT_EQ(probe.at(0, 1), kGrey);
    EXPECT_EQ(probe.at(2, 0), kFour[0]);
    EXPECT_EQ(probe.at(4, 1), kFour[3]);
}

TEST(Gif2Bmp, FullTableWithoutTransparencyUsesTheNearestColourForGrey)
{
    std::vector<GifTestColour> full;
    for (int i = 0; i < 256; ++i)
        full.push_back({static_cast<std::uint8_t>(i), 0, static_cast<std::uint8_t>(i)});
    full[77] = {190, 191, 193};
    GifTestFrame frame = DiagonalFrame(1, 1, 1);
    auto bmp = Convert({2, 1, full, {frame}});
    ASSERT_NE(bmp, nullptr);
    EXPECT_EQ(U32(*bmp, 46), 256u);
    EXPECT_EQ(BmpProbe{*bmp}.at(1, 0), (GifTestColour{190, 191, 193}));
}

TEST(Gif2Bmp, TruncatedPixelDataKeepsTheRowsThatArrived)
{
    GifTestFrame frame;
    frame.width = 64;
    frame.height = 64;
    std::uint32_t noise = 12345;
    for (int i = 0; i < 64 * 64; ++i) {
        noise = noise * 1103515245u + 12345u;  // noise compresses poorly
        frame.pixels.push_back(static_cast<std::uint8_t>(i < 64 ? 0 : (noise >> 16) % 4));
    }
    std::vector<std::uint8_t> bytes = WriteTestGif({64, 64, kFour, {frame}});
    bytes.resize(bytes.size() / 2);
    auto bmp = GifBytesToBmp(bytes);
    ASSERT_NE(bmp, nullptr);
    BmpProbe probe{*bmp};
    EXPECT_EQ(probe.at(0, 0), kFour[0]);
    EXPECT_EQ(probe.at(63, 63), kGrey);  // never arrived
}

TEST(Gif2Bmp, BadInputGivesNull)
{
    const std::vector<std::uint8_t> gif = WriteTestGif({4, 4, kFour, {DiagonalFrame(4, 4, 4)}});
    const std::vector<std::uint8_t> header(gif.begin(), gif.begin() + 20);
    const std::string text = "<html>not a picture</html>";
    const std::vector<std::uint8_t> html(text.begin(), text.end());
    const std::vector<std::uint8_t> noFrames = WriteTestGif({4, 4, kFour, {}});
    EXPECT_EQ(GifBytesToBmp({}), nullptr);
    EXPECT_EQ(GifBytesToBmp(header), nullptr);
    EXPECT_EQ(GifBytesToBmp(html), nullptr);
    EXPECT_EQ(GifBytesToBmp(noFrames), nullptr);
}

TEST(Gif2Bmp, HugeDimensionsAreRefused)
{
    GifTestFrame frame = DiagonalFrame(1, 1, 1);
    EXPECT_EQ(Convert({65535, 65535, kFour, {frame}}), nullptr);
    EXPECT_EQ(Convert({kGifMaxSide + 1, 1, kFour, {frame}}), nullptr);
    frame.left = 60000;
    EXPECT_EQ(Convert({1, 1, kFour, {frame}}), nullptr);
    EXPECT_NE(Convert({kGifMaxSide, 2, kFour, {DiagonalFrame(1, 1, 1)}}), nullptr);
}

// A 3 x 2 diagonal picture in a file of the test's temporary folder.
std::string WriteSmallGifFile(const std::string& name)
{
    const std::string path = ::testing::TempDir() + name;
    const std::vector<std::uint8_t> gif = WriteTestGif({3, 2, kFour, {DiagonalFrame(3, 2, 4)}});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(gif.data()),
                                                static_cast<std::streamsize>(gif.size()));
    return path;
}

TEST(Gif2Bmp, ReadsAFileByPath)
{
    const std::string path = WriteSmallGifFile("gif2bmp_by_path.gif");
    auto bmp = GIF2BMP(path.c_str());
    ASSERT_NE(bmp, nullptr);
    ExpectDiagonal(BmpProbe{*bmp}, 3, 2, 4);
    std::remove(path.c_str());
    EXPECT_EQ(GIF2BMP(path.c_str()), nullptr);
    EXPECT_EQ(GIF2BMP(nullptr), nullptr);
    EXPECT_EQ(GIF2BMP("/"), nullptr);  // a directory
}

TEST(Gif2Bmp, FileLargerThanTheLimitIsRefused)
{
    const std::string path = WriteSmallGifFile("gif2bmp_huge.gif");
    std::filesystem::resize_file(path, kGifMaxFileBytes);  // sparse: costs no disk
    EXPECT_NE(GIF2BMP(path.c_str()), nullptr);
    std::filesystem::resize_file(path, kGifMaxFileBytes + 1);
    EXPECT_EQ(GIF2BMP(path.c_str()), nullptr);
    std::remove(path.c_str());
}

}  // namespace
