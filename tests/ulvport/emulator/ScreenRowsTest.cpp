// The emulator's own screen rows: what scrolls into the scrollback and what
// does not, the alternate screen, resizing with a scrollback, characters at
// the last column, protected cells and the reversed screen.
#include "NumberedLines.h"

#include "ulvport/core/emulator/TerminalEmulator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ulvport::Emulation;
using ulvport::TermColor;
using ulvport::TerminalEmulator;
using ulvport::TermPos;
using ulvport::TermRect;
using ulvtest::Numbered;

TEST(ScreenRows, OnlyScrollsFromTheTopRowFeedTheScrollback)
{
    const struct {
        const char* setup;  // then 20 line feeds at the region's bottom
        int scrolledOff;
    } cases[] = {
        {"\x1b[5;20r\x1b[20;1H", 0},            // a region below the top
        {"\x1b[1;10r\x1b[10;1H", 20},           // a region from the top, as tall as it is
        {"\x1b[?69h\x1b[1;40s\x1b[24;1H", 0},   // full height but not the full width
        {"\x1b[?1049h\x1b[24;1H", 0},           // the alternate screen
        {"\x1b[24;1H", 20},
    };
    for (const auto& c : cases) {
        TerminalEmulator emulator;
        emulator.SetEmulation(Emulation::Vt100);
        emulator.Feed(std::string(c.setup) + "top line" + std::string(20, '\n'));
        EXPECT_EQ(emulator.ScrollbackLines(), c.scrolledOff) << c.setup + 1;
        EXPECT_EQ(emulator.TakeDamage().linesScrolledOff, c.scrolledOff) << c.setup + 1;
    }
}

TEST(ScreenRows, ScrollingDownOrInsertingLinesNeverFeedsTheScrollback)
{
    TerminalEmulator emulator;
    emulator.SetEmulation(Emulation::Vt100);
    emulator.Feed("first\x1b[5T\x1b[H\x1b[3L\x1b" "M\x1b" "M");
    EXPECT_EQ(emulator.ScrollbackLines(), 0);
    EXPECT_EQ(emulator.RowText(10), "first");
}

TEST(ScreenRows, ScrolledOffLinesKeepTheirCells)
{
    TerminalEmulator emulator(4, 20);
    emulator.SetEmulation(Emulation::Vt100);
    emulator.Feed("\x1b[1;31;44mred\x1b[m \xe4\xb8\xad\xcc\x81!\r\n\n\n\n");
    ASSERT_EQ(emulator.ScrollbackLines(), 1);
    const auto red = emulator.CellAt(-1, 0);
    EXPECT_TRUE(red.attrs.bold);
    EXPECT_EQ(red.fg, TermColor::Indexed(1));
    EXPECT_EQ(red.bg, TermColor::Indexed(4));
    const auto wide = emulator.CellAt(-1, 4);
    EXPECT_EQ(wide.ch, U'\u4e2d');
    EXPECT_EQ(wide.combining, U'\u0301');
    EXPECT_EQ(wide.width, 2);
    EXPECT_EQ(emulator.CellAt(-1, 5).width, 0);
    EXPECT_EQ(emulator.RowText(-1), "red \u4e2d\u0301!");
    EXPECT_EQ(emulator.RowText(0), "");  // the rows that came in at the bottom are blank
}

TEST(ScreenRows, TheAlternateScreenKeepsTheMainScreenAsItWas)
{
    TerminalEmulator emulator(6, 20);
    emulator.SetEmulation(Emulation::Vt100);
    emulator.Feed("\x1b[7mmain\x1b[m\r\nsecond");
    emulator.TakeDamage();
    emulator.Feed("\x1b[?1049h");
    EXPECT_EQ(emulator.TakeDamage().rect, (TermRect{0, 6, 0, 20}));
    EXPECT_EQ(emulator.RowText(0), "");
    emulator.Feed("alt text" + Numbered(1, 10));
    emulator.Resize(4, 30);  // resized on the alternate screen: nothing scrolls off
    EXPECT_EQ(emulator.ScrollbackLines(), 0);
    emulator.Feed("\x1b[?1049l");
    EXPECT_FALSE(emulator.AltScreenActive());
    EXPECT_EQ(emulator.TakeDamage().rect, (TermRect{0, 6, 0, 20}).United({0, 4, 0, 30}));
    EXPECT_EQ(emulator.RowText(0), "main");
    EXPECT_TRUE(emulator.CellAt(0, 0).attrs.reverse);
    EXPECT_EQ(emulator.RowText(1), "second");
}

TEST(ScreenRows, ShrinkingPushesTheTopIntoTheScrollbackAndGrowingTakesItBack)
{
    TerminalEmulator emulator(10, 20);
    emulator.SetEmulation(Emulation::Vt100);
    emulator.Feed("\x1b[1m" + Numbered(1, 7) + "\x1b[mcursor");  // rows 8 and 9 stay blank
    emulator.TakeDamage();
    emulator.Resize(5, 20);
    // Blank rows below the cursor go first; then the top scrolls off.
    EXPECT_EQ(emulator.ScrollbackLines(), 3);
    EXPECT_EQ(emulator.TakeDamage().linesScrolledOff, 3);
    EXPECT_EQ(emulator.RowText(-3), "row 1");
    EXPECT_EQ(emulator.RowText(4), "cursor");
    EXPECT_EQ(emulator.Cursor(), (TermPos{4, 6}));
    emulator.Resize(12, 20);
    EXPECT_EQ(emulator.ScrollbackLines(), 0);
    EXPECT_TRUE(emulator.TakeDamage().scrollbackCleared);
    EXPECT_EQ(emulator.RowText(0), "row 1");
    EXPECT_TRUE(emulator.CellAt(0, 0).attrs.bold);
    EXPECT_EQ(emulator.RowText(7), "cursor");
    EXPECT_EQ(emulator.Cursor(), (TermPos{7, 6}));
    EXPECT_EQ(emulator.RowText(8), "");
}

TEST(ScreenRows, CharactersAtTheLastColumns)
{
    const struct {
        std::string stream;
        int row, col;  // where the character is
        char32_t ch, combining;
        int width;
    } cases[] = {
        {"\x1b[1;19H\xe4\xb8\xad\xcc\x81", 0, 18, U'\u4e2d', U'\u0301', 2},  // a wide one in the last two
        {"\x1b[1;20H\xe4\xb8\xad", 1, 0, U'\u4e2d', 0, 2},                 // a wide one in the last wraps
        {"\x1b[1;20H\xe4\xb8\xad\xcc\x81", 1, 0, U'\u4e2d', U'\u0301', 2},
        {"\x1b[1;20Hx", 0, 19, U'x', 0, 1},
    };
    for (const auto& c : cases) {
        TerminalEmulator emulator(3, 20);
        emulator.SetEmulation(Emulation::Vt100);
        emulator.Feed(c.stream);
        const auto cell = emulator.CellAt(c.row, c.col);
        EXPECT_EQ(cell.ch, c.ch) << c.stream;
        EXPECT_EQ(cell.combining, c.combining) << c.stream;
        EXPECT_EQ(cell.width, c.width) << c.stream;
    }
}

TEST(ScreenRows, TheNarrowestScreenHoldsAWideCharacterAndADoubleWidthLine)
{
    for (Emulation emulation : {Emulation::Tty, Emulation::Vt100}) {
        TerminalEmulator emulator(29, 1);
        EXPECT_EQ(emulator.Cols(), TerminalEmulator::kMinCols);
        emulator.SetEmulation(emulation);
        emulator.Feed("\xf0\x9f\x98\x80\r\n23456789012345678901234567890123456789");
        emulator.Feed("\xc3\xa9\x1b#6\x1b[l\x1bH\t\xe4\xb8\xad\x1b#6\x1bH");
        emulator.Resize(25, 1);
        emulator.Resize(29, 33);
        EXPECT_GE(emulator.Cursor().col, 0);
        EXPECT_LT(emulator.Cursor().col, emulator.Cols());
    }
}

TEST(ScreenRows, SelectiveEraseKeepsProtectedCells)
{
    TerminalEmulator emulator;
    emulator.SetEmulation(Emulation::Vt100);
    emulator.Feed("ab\x1b[1\"qKEEP\x1b[0\"qcd\x1b[?2K");
    EXPECT_EQ(emulator.RowText(0), "  KEEP");
    emulator.Feed("\x1b[2K");
    EXPECT_EQ(emulator.RowText(0), "");
}

TEST(ScreenRows, AReversedScreenShowsEveryCellReversed)
{
    TerminalEmulator emulator;
    emulator.SetEmulation(Emulation::Vt100);
    emulator.Feed("a\x1b[7mb");
    emulator.TakeDamage();
    emulator.Feed("\x1b[?5h");
    EXPECT_EQ(emulator.TakeDamage().rect, (TermRect{0, 24, 0, 80}));
    EXPECT_TRUE(emulator.CellAt(0, 0).attrs.reverse);
    EXPECT_FALSE(emulator.CellAt(0, 1).attrs.reverse);
    EXPECT_TRUE(emulator.CellAt(5, 5).attrs.reverse);
    emulator.Feed("\x1b[?5l");
    EXPECT_FALSE(emulator.CellAt(0, 0).attrs.reverse);
    EXPECT_TRUE(emulator.CellAt(0, 1).attrs.reverse);
}

TEST(ScreenRows, ErasedCellsTakeThePen)
{
    TerminalEmulator emulator(4, 10);
    emulator.SetEmulation(Emulation::Vt100);
    emulator.Feed("\x1b[44;4m\x1b[2J\x1b[3;1H\x1b[L");
    for (const TermPos at : {TermPos{0, 0}, TermPos{2, 9}}) {
        const auto cell = emulator.CellAt(at.row, at.col);
        EXPECT_EQ(cell.bg, TermColor::Indexed(4));
        EXPECT_TRUE(cell.attrs.underline);
    }
}

TEST(ScreenRows, ResetLeavesTheAlternateScreen)
{
    TerminalEmulator emulator(5, 20);
    emulator.SetEmulation(Emulation::Vt100);
    emulator.Feed("\x1b[?1049halt");
    emulator.Reset();
    EXPECT_FALSE(emulator.AltScreenActive());
    emulator.Feed(Numbered(1, 10));
    EXPECT_EQ(emulator.ScrollbackLines(), 6);
    EXPECT_EQ(emulator.RowText(-6), "row 1");
}

}  // namespace
