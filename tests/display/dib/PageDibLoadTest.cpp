#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/display/dib/BmpBuilder.h"
#include "tests/display/dib/DibTestSupport.h"

namespace {

BmpShape Indexed(int bitCount, int tableSize, int width = 3, int height = 2)
{
    BmpShape shape;
    shape.width = width;
    shape.height = height;
    shape.bitCount = bitCount;
    for (int i = 0; i < tableSize; ++i)
        shape.table.push_back({static_cast<std::uint8_t>(i), 0, 0});
    return shape;
}

std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
{
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
    return path;
}

TEST(PageDibLoad, TwentyFourBitBitmapHasNoColourTable)
{
    BmpShape shape;
    shape.width = 13;
    shape.height = 2;
    CPageDibFile dib;
    ASSERT_TRUE(LoadBytes(dib, BuildBmp(shape)));
    EXPECT_EQ(dib.FileHeader().offBits, 54u);
    EXPECT_EQ(dib.ColourCount(), 0);
    EXPECT_EQ(dib.Bits().size(), 40u + 2 * 40);  // info header, then the rows
    EXPECT_EQ(dib.RowSize(), 40u);
}

TEST(PageDibLoad, ColourCountIsTheRoomBeforeThePixelRowsWithinTheFile)
{
    struct Case {
        const char* what;
        BmpShape shape;
        std::size_t cutTo;  // 0: keep the whole file
        int expected;
    };
    BmpShape lowOffset = Indexed(8, 4);
    lowOffset.offsetField = 30;
    BmpShape wideOffset = Indexed(8, 2);
    wideOffset.offsetField = 0x10000 + 54 + 8;  // only the low 16 bits count
    const Case cases[] = {
        {"17 entries", Indexed(8, 17), 0, 17},
        {"two entries of a 1-bit table", Indexed(1, 2), 0, 2},
        {"offset below 54", lowOffset, 0, 0},
        {"offset in the upper 16 bits", wideOffset, 0, 2},
        {"file cut inside the table", Indexed(8, 256), 54 + 4 * 10 + 2, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = BuildBmp(c.shape);
        if (c.cutTo)
            bytes.resize(c.cutTo);
        CPageDibFile dib;
        ASSERT_TRUE(LoadBytes(dib, bytes));
        EXPECT_EQ(dib.ColourCount(), c.expected);
        EXPECT_LE(40 + 4 * static_cast<std::size_t>(dib.ColourTableEntries()), dib.Bits().size());
    }
}

TEST(PageDibLoad, PlainHandleCountsColoursByBitsPerPixel)
{
    for (auto [bitCount, expected] : {std::pair{1, 2}, {4, 16}, {8, 256}, {24, 0}}) {
        CPageDibFile file;
        ASSERT_TRUE(LoadBytes(file, BuildBmp(Indexed(bitCount, 2))));
        const CPageDib plain(file);
        EXPECT_EQ(plain.ColourCount(), expected) << bitCount;
        // Never past the bits, however many entries the bit count promises.
        const int fit = static_cast<int>((plain.Bits().size() - 40) / 4);
        EXPECT_EQ(plain.ColourTableEntries(), std::min(expected, fit)) << bitCount;
    }
}

TEST(PageDibLoad, FileWithoutBMVanishes)
{
    std::vector<std::uint8_t> bytes = BuildBmp(Indexed(8, 4));
    bytes[0] = 'G';
    bytes[1] = 'I';
    const std::string path = WriteFile("no_bm.bmp", bytes);
    CPageDibFile dib;
    EXPECT_FALSE(dib.LoadFile(path.c_str()));
    EXPECT_FALSE(dib.HasBits());
    EXPECT_EQ(dib.Width(), 0);
    EXPECT_EQ(dib.Height(), 0);
    EXPECT_FALSE(LoadBytes(dib, bytes));
    std::remove(path.c_str());
}

TEST(PageDibLoad, LoadFileReadsTheFileLengthNotTheSizeField)
{
    BmpShape shape = Indexed(4, 16, 5, 3);
    shape.sizeField = 0;  // some writers leave it empty
    const std::string path = WriteFile("size_zero.bmp", BuildBmp(shape));
    CPageDibFile dib;
    ASSERT_TRUE(dib.LoadFile(path.c_str()));
    EXPECT_EQ(dib.Width(), 5);
    EXPECT_EQ(dib.Height(), 3);
    EXPECT_EQ(dib.ColourCount(), 16);
    EXPECT_EQ(dib.Bits().size(), BuildBmp(shape).size() - 14);
    std::remove(path.c_str());
    EXPECT_FALSE(dib.LoadFile(path.c_str()));  // gone: the old bits go too
    EXPECT_FALSE(dib.HasBits());
}

TEST(PageDibLoad, MemoryImageTakesTheSizeFieldButNeverMoreThanIsThere)
{
    const BmpShape shape = Indexed(8, 4);
    const std::size_t whole = BuildBmp(shape).size();
    for (auto [sizeField, expectedBits, loads] :
         {std::tuple{std::uint32_t{0xFFFFFFF0}, whole - 14, true}, {60u, std::size_t{46}, true},
          {53u, std::size_t{0}, false}, {5u, std::size_t{0}, false}}) {
        BmpShape lying = shape;
        lying.sizeField = sizeField;
        CPageDibFile dib;
        EXPECT_EQ(LoadBytes(dib, BuildBmp(lying)), loads) << sizeField;
        EXPECT_EQ(dib.Bits().size(), expectedBits) << sizeField;
    }
}

TEST(PageDibLoad, BadSourcesGiveFalse)
{
    CPageDibFile dib;
    EXPECT_FALSE(LoadFromMemory(nullptr, dib));
    EXPECT_FALSE(LoadBytes(dib, {'B', 'M', 1}));
    EXPECT_FALSE(LoadBytes(dib, {}));
    std::vector<std::uint8_t> headerOnly = BuildBmp(Indexed(8, 0));
    headerOnly.resize(40);  // ends inside the info header
    EXPECT_FALSE(LoadBytes(dib, headerOnly));
    EXPECT_FALSE(dib.LoadFile(nullptr));
    EXPECT_FALSE(dib.LoadFile("/nonexistent/picture.bmp"));
    std::istringstream failed;
    failed.setstate(std::ios::failbit);
    EXPECT_FALSE(dib.ReadFrom(failed));
    std::istringstream text("BM but nothing else of a bitmap");
    EXPECT_FALSE(dib.ReadFrom(text));
    EXPECT_FALSE(dib.HasBits());
    CPageDib plain;
    std::istringstream good(std::string(54, 'x'));
    EXPECT_FALSE(plain.ReadFrom(good));
    EXPECT_FALSE(plain.LoadFile("/dev/null"));
}

TEST(PageDibLoad, FileLargerThanTheLimitIsNotLoaded)
{
    const std::string path = WriteFile("huge.bmp", BuildBmp(Indexed(8, 4)));
    std::filesystem::resize_file(path, kDibMaxFileBytes + 1);  // sparse: costs no disk
    CPageDibFile dib;
    EXPECT_FALSE(dib.LoadFile(path.c_str()));
    EXPECT_FALSE(dib.HasBits());
    std::filesystem::resize_file(path, kDibMaxFileBytes);
    EXPECT_TRUE(dib.LoadFile(path.c_str()));
    EXPECT_EQ(dib.Width(), 3);
    std::remove(path.c_str());
}

TEST(PageDibLoad, ReadFromAStream)
{
    const std::vector<std::uint8_t> bytes = BuildBmp(Indexed(1, 2, 9, 4));
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    CPageDibFile dib;
    ASSERT_TRUE(dib.ReadFrom(in));
    EXPECT_EQ(dib.Width(), 9);
    EXPECT_EQ(dib.Height(), 4);
    EXPECT_EQ(dib.RowSize(), 4u);
    EXPECT_EQ(dib.ColourCap(), static_cast<std::int32_t>((bytes.size() - 54) / 4));
}

TEST(PageDibLoad, HandlesShareOneCountedBody)
{
    CPageDibFile first;
    ASSERT_TRUE(LoadBytes(first, BuildBmp(Indexed(8, 4, 6, 6))));
    EXPECT_EQ(first.ReferenceCount(), 1u);
    {
        CPageDibFile second(first);
        EXPECT_EQ(first.ReferenceCount(), 2u);
        EXPECT_EQ(second.Bits().data(), first.Bits().data());
        CPageDib third;
        third = second;
        const CPageDib& sameHandle = third;  // assigning a handle to itself keeps its share
        third = sameHandle;
        EXPECT_EQ(first.ReferenceCount(), 3u);
        third.Release();
        EXPECT_EQ(first.ReferenceCount(), 2u);
        EXPECT_FALSE(third.HasBits());
        EXPECT_EQ(third.ReferenceCount(), 1u);
        // Loading anew gives the handle a body of its own; the others keep theirs.
        ASSERT_TRUE(LoadBytes(second, BuildBmp(Indexed(8, 4, 2, 2))));
        EXPECT_EQ(second.Width(), 2);
        EXPECT_EQ(first.Width(), 6);
        EXPECT_EQ(first.ReferenceCount(), 1u);
    }
    EXPECT_EQ(first.ReferenceCount(), 1u);
    EXPECT_EQ(first.Height(), 6);
}

}  // namespace
