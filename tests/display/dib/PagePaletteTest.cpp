/*
 * Loads bitmaps built in memory, draws them on a capturing device and checks what the drawing
 * leaves in a PagePalette. The palette outlives each bitmap's drawing, so the tests hand one
 * palette to several bitmaps, or to one bitmap repeatedly, and follow its used count against the
 * length of its entry list. Those two numbers can differ: the list may be padded beyond the
 * colours in use. The bitmap tables come from a colour generator whose index also gives the
 * expected entry.
 */
#include <gtest/gtest.h>

#include "display/core/dib/PagePalette.h"
#include "display/core/dib/PagePaletteBuilder.h"
#include "tests/display/dib/BmpBuilder.h"
#include "tests/display/dib/DibTestSupport.h"

namespace {

// The indices used here run from 0 to 66, so no channel wraps and two different indices never give
// the same colour.
BmpColour Distinct(int i)
{
    return {static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(100 + i), static_cast<std::uint8_t>(200 - i)};
}

PaletteEntry EntryOf(const BmpColour& c)
{
    return {c.red, c.green, c.blue, 0};
}

// An 8-bit bitmap whose 256-entry table repeats `distinct` colours.
std::vector<std::uint8_t> RepeatingTable(int distinct, int offset = 0)
{
    // RepeatingTable(17, 50) cycles through Distinct(50) to Distinct(66), which shares no colour
    // with the 0 to 16 of RepeatingTable(17).
    BmpShape shape;
    shape.width = 4;
    shape.height = 4;
    shape.bitCount = 8;
    for (int i = 0; i < 256; ++i)
        shape.table.push_back(Distinct(offset + i % distinct));
    return BuildBmp(shape);
}

void DrawOnce(CPageDib& dib, PagePalette& palette)
{
    CapturingDevice device;
    dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, true);
}

TEST(PagePalette, TwentyFourBitBitmapMakesNoPalette)
{
    BmpShape shape;
    shape.width = 3;
    CPageDibFile dib;
    ASSERT_TRUE(LoadBytes(dib, BuildBmp(shape)));
    PagePalette palette;
    DrawOnce(dib, palette);
    EXPECT_FALSE(palette.Exists());
    EXPECT_EQ(palette.Used(), 0);
}

TEST(PagePalette, DuplicatesGoOnlyWithinOneTable)
{
    CPageDibFile first, second;
    ASSERT_TRUE(LoadBytes(first, RepeatingTable(17)));
    ASSERT_TRUE(LoadBytes(second, RepeatingTable(17)));
    PagePalette palette;
    DrawOnce(first, palette);
    ASSERT_TRUE(palette.Exists());
    EXPECT_EQ(palette.Used(), 17);
    ASSERT_EQ(palette.Entries().size(), 256u);  // made as long as the table, the rest black
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ(palette.Entries()[i], EntryOf(Distinct(i))) << i;
    EXPECT_EQ(palette.Entries()[17], PaletteEntry{});

    DrawOnce(first, palette);  // already in: nothing more
    EXPECT_EQ(palette.Used(), 17);

    // The second table holds the same 17 colours, yet they are appended again: 17 + 17 = 34. The
    // list is now exactly as long as the used count, without black padding.
    DrawOnce(second, palette);
    EXPECT_EQ(palette.Used(), 34);
    ASSERT_EQ(palette.Entries().size(), 34u);
    EXPECT_EQ(palette.Entries()[33], EntryOf(Distinct(16)));
}

TEST(PagePalette, AFullerPaletteTakesOnlyWhatFitsIn256)
{
    PagePalette palette;
    palette.Create(std::vector<PaletteEntry>(250, PaletteEntry{1, 1, 1, 0}), 250);
    CPageDibFile dib, another;
    ASSERT_TRUE(LoadBytes(dib, RepeatingTable(17)));
    ASSERT_TRUE(LoadBytes(another, RepeatingTable(17, 50)));
    // Six places are free, so Distinct(0) to Distinct(5) land in 250 to 255 and the other eleven
    // colours are left out.
    DrawOnce(dib, palette);
    EXPECT_EQ(palette.Used(), 256);
    ASSERT_EQ(palette.Entries().size(), 256u);
    EXPECT_EQ(palette.Entries()[250], EntryOf(Distinct(0)));
    EXPECT_EQ(palette.Entries()[255], EntryOf(Distinct(5)));
    DrawOnce(another, palette);  // no room: still drawn, with no entries added
    EXPECT_EQ(palette.Used(), 256);
    EXPECT_EQ(palette.Entries().size(), 256u);
}

TEST(PagePalette, SmallTableMakesAPaletteOfItsOwnLength)
{
    BmpShape shape;
    shape.bitCount = 4;
    for (int i = 0; i < 16; ++i)
        shape.table.push_back(Distinct(i % 5));
    CPageDibFile dib;
    ASSERT_TRUE(LoadBytes(dib, BuildBmp(shape)));
    PagePalette palette;
    MakePalette(dib, palette);
    EXPECT_EQ(palette.Used(), 5);
    EXPECT_EQ(palette.Entries().size(), 16u);
    EXPECT_TRUE(dib.HasPaletteIn(palette));
}

TEST(PagePalette, HugeTableIsCutTo256)
{
    // A 24-bit file whose rows start after 300 distinct "colours".
    BmpShape shape;
    // The red byte wraps at 256, but green then becomes 1: entry 0 is (0, 0, 7) and entry 256 is
    // (0, 1, 7), so all 300 stay distinct.
    for (int i = 0; i < 300; ++i)
        shape.table.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i >> 8), 7});
    CPageDibFile dib;
    ASSERT_TRUE(LoadBytes(dib, BuildBmp(shape)));
    ASSERT_EQ(dib.ColourCount(), 300);
    PagePalette palette;
    DrawOnce(dib, palette);
    EXPECT_EQ(palette.Used(), 256);
    EXPECT_EQ(palette.Entries().size(), 256u);
}

TEST(PagePalette, ResetWithThePageStartsTheNextPaletteAfresh)
{
    CPageDibFile dib;
    ASSERT_TRUE(LoadBytes(dib, RepeatingTable(3)));
    PagePalette palette;
    DrawOnce(dib, palette);
    ASSERT_TRUE(dib.HasPaletteIn(palette));
    // The bitmap stays loaded across the reset; only its link to the palette is gone, and the next
    // draw builds the palette again.
    palette.Reset();
    EXPECT_FALSE(palette.Exists());
    EXPECT_EQ(palette.Used(), 0);
    EXPECT_TRUE(palette.Entries().empty());
    EXPECT_FALSE(dib.HasPaletteIn(palette));
    DrawOnce(dib, palette);
    EXPECT_EQ(palette.Used(), 3);
}

}  // namespace
