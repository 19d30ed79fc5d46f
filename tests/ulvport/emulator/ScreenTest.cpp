// The screen model: cells, scrollback, damage, clearing, selection text.
#include "NumberedLines.h"

#include "ulvport/core/emulator/TerminalEmulator.h"
#include "ulvport/core/emulator/TermSelection.h"

#include <gtest/gtest.h>

namespace {

using ulvport::Emulation;
using ulvport::TermColor;
using ulvport::TerminalEmulator;
using ulvport::TermPos;
using ulvport::TermRect;
using ulvport::TermSelection;
using ulvtest::Numbered;

TerminalEmulator& Vt100(TerminalEmulator& emulator)
{
    emulator.SetEmulation(Emulation::Vt100);
    return emulator;
}

TEST(Screen, CellsCarryColoursAndAttributes)
{
    TerminalEmulator emulator;
    Vt100(emulator).Feed("\x1b[1;4;7;31;42mA\x1b[0;38;5;200;48;2;1;2;3mB\x1b[0mC\xe4\xb8\xad");
    const auto a = emulator.CellAt(0, 0);
    EXPECT_EQ(a.ch, U'A');
    EXPECT_TRUE(a.attrs.bold && a.attrs.underline && a.attrs.reverse);
    EXPECT_EQ(a.fg, TermColor::Indexed(1));
    EXPECT_EQ(a.bg, TermColor::Indexed(2));
    const auto b = emulator.CellAt(0, 1);
    EXPECT_EQ(b.fg, TermColor::Indexed(200));
    EXPECT_EQ(b.bg, TermColor::Rgb(1, 2, 3));
    const auto c = emulator.CellAt(0, 2);
    EXPECT_EQ(c.fg.kind, TermColor::Kind::Default);
    EXPECT_FALSE(c.attrs.bold);
    EXPECT_EQ(emulator.CellAt(0, 3).width, 2);  // a wide character and its continuation
    EXPECT_EQ(emulator.CellAt(0, 4).width, 0);
    EXPECT_EQ(emulator.RowText(0), "ABC\u4e2d");
}

TEST(Screen, LinesScrolledOffGoToTheScrollback)
{
    TerminalEmulator emulator;
    Vt100(emulator).Feed(Numbered(1, 30));
    ASSERT_EQ(emulator.ScrollbackLines(), 7);
    EXPECT_EQ(emulator.RowText(-7), "row 1");
    EXPECT_EQ(emulator.RowText(-1), "row 7");
    EXPECT_EQ(emulator.RowText(0), "row 8");
    EXPECT_EQ(emulator.RowText(-8), "");  // before the oldest line: blank
    EXPECT_EQ(emulator.TakeDamage().linesScrolledOff, 7);
}

TEST(Screen, ScrollbackIsBounded)
{
    TerminalEmulator emulator;
    emulator.SetScrollbackLimit(3);
    Vt100(emulator).Feed(Numbered(1, 40));
    ASSERT_EQ(emulator.ScrollbackLines(), 3);
    EXPECT_EQ(emulator.RowText(-3), "row 15");
    EXPECT_EQ(emulator.RowText(-1), "row 17");
    emulator.SetScrollbackLimit(1);
    EXPECT_EQ(emulator.ScrollbackLines(), 1);
    EXPECT_EQ(emulator.RowText(-1), "row 17");
}

TEST(Screen, AlternateScreenKeepsTheScrollbackOut)
{
    TerminalEmulator emulator;
    Vt100(emulator).Feed("main\r\n\x1b[?1049h" + Numbered(1, 40));
    EXPECT_TRUE(emulator.AltScreenActive());
    EXPECT_EQ(emulator.ScrollbackLines(), 0);
    emulator.Feed("\x1b[?1049l");
    EXPECT_EQ(emulator.RowText(0), "main");
}

TEST(Screen, ClearEmptiesScreenAndScrollback)
{
    TerminalEmulator emulator;
    Vt100(emulator).Feed(Numbered(1, 40) + "\x1b[31m");
    emulator.TakeDamage();
    emulator.Clear();
    EXPECT_EQ(emulator.ScrollbackLines(), 0);
    for (int row = 0; row < emulator.Rows(); ++row)
        EXPECT_EQ(emulator.RowText(row), "");
    EXPECT_EQ(emulator.Cursor(), (TermPos{0, 0}));
    const auto damage = emulator.TakeDamage();
    EXPECT_TRUE(damage.scrollbackCleared);
    EXPECT_EQ(damage.rect, (TermRect{0, 24, 0, 80}));
    emulator.Feed("x");
    EXPECT_EQ(emulator.CellAt(0, 0).fg, TermColor::Indexed(1));  // the pen is kept
}

TEST(Screen, DamageIsMergedUntilTaken)
{
    TerminalEmulator emulator;
    Vt100(emulator).Feed("\x1b[3;5H");
    emulator.TakeDamage();
    emulator.Feed("abc");
    emulator.Feed("\x1b[6;2Hxy");
    const auto damage = emulator.TakeDamage();
    EXPECT_EQ(damage.rect, (TermRect{2, 6, 1, 8}));
    EXPECT_TRUE(damage.cursorMoved);
    EXPECT_FALSE(emulator.TakeDamage().Any());
}

TEST(Screen, ResizeKeepsWithinLimits)
{
    TerminalEmulator emulator(0, 5000);
    EXPECT_EQ(emulator.Rows(), 1);
    EXPECT_EQ(emulator.Cols(), TerminalEmulator::kMaxCols);
    emulator.Resize(30, 100);
    Vt100(emulator).Feed("\x1b[30;100HZ");
    EXPECT_EQ(emulator.CellAt(29, 99).ch, U'Z');
    EXPECT_EQ(emulator.CellAt(30, 0).ch, 0u);
    EXPECT_EQ(emulator.CellAt(0, -1).ch, 0u);
}

TEST(Screen, RepeatIsSafeAfterAnything)
{
    const struct {
        Emulation emulation;
        std::string stream;
        std::string text;
    } cases[] = {
        {Emulation::Vt100, "\x1b[b\x1b[3bx", "x"},                        // nothing printed yet
        {Emulation::Vt100, "\x1b(B\x1b[3bx", "x"},                        // a designation is no text
        {Emulation::Vt100, std::string("\x1b\0[b\x1b(\0" "B\x1b[b", 11) + "y", "y"},  // controls inside escapes
        {Emulation::Vt100, "\x1b.[b\x1b\xc3\xa9x\x1b[2b!", "!"},          // what libvterm reads as escapes
        {Emulation::Vt100, "\xcc\x81\x1b[2b-", "-"},  // a lone combining mark, dropped by libvterm
        {Emulation::Vt100, "z\x1b[99999999999b", std::string(80, 'z')},   // up to the margin
        {Emulation::Vt100, "ab\x1b[2b\x1b[2b", "abbbbb"},                  // a repeat repeats again
        {Emulation::Vt100, "\x1b[:b\x1b[;3b\x1b[2:1b\x1b[?2b\x1b[2 bq", "q"},  // all read as REP but the last two
        {Emulation::Vt100, "x\a\x1b[2b|x\x1b[1m\x1b[2b|\xc3\xa9\x1b[2b", "x|x|\u00e9"},  // as tmux: only right after
        {Emulation::Ansi, "\xdb\x1b[3b\x1b[b", "\u2588\u2588\u2588\u2588\u2588"},
        {Emulation::Ansi, "\x1b[5b!", "!"},
        {Emulation::Ansi, "\x1b([5b\x1b(]x\x1b(0\x1b(B!", "5bx!"},  // no sequence opens inside ESC (
    };
    for (const auto& c : cases) {
        for (size_t piece : {c.stream.size(), size_t{1}}) {
            TerminalEmulator emulator;
            emulator.SetEmulation(c.emulation);
            for (size_t at = 0; at < c.stream.size(); at += piece)
                emulator.Feed(std::string_view(c.stream).substr(at, piece));
            EXPECT_EQ(emulator.RowText(0), c.text) << c.stream << " in pieces of " << piece;
        }
    }
}

TEST(Screen, ControlSequencesLibvtermCannotTakeAreDropped)
{
    for (Emulation emulation : {Emulation::Vt100, Emulation::Ansi}) {
        TerminalEmulator emulator;
        emulator.SetEmulation(emulation);
        emulator.Feed("a\x1b[" + std::string(40, ':') + "hb\x1b[1;2:3;4:5;6:7;8:9;1:2;3:4;5:6;7:8;9:1mc");
        emulator.Feed("\x1b[" + std::string(500, '1') + "Hd\x1b[1;2:3mX");
        EXPECT_EQ(emulator.RowText(0), "abcdX");
    }
}

TEST(Screen, C1ControlsInUtf8NeverMoveTheCursorOffTheScreen)
{
    for (Emulation emulation : {Emulation::Vt100, Emulation::Tty}) {
        TerminalEmulator emulator;
        emulator.SetEmulation(emulation);
        emulator.Feed("\xc2\x88");
        EXPECT_EQ(emulator.Cursor(), (TermPos{0, 0}));
        emulator.Feed(std::string(79, 'x') + "y\xc2" "\x85" "\xc2\x9f");
        EXPECT_EQ(emulator.Cursor(), (TermPos{0, 79}));
        EXPECT_EQ(emulator.RowText(0), std::string(79, 'x') + "y");
    }
}

TEST(Screen, ShrinkingKeepsTheCursorOnTheScreen)
{
    TerminalEmulator emulator(12, 40);
    Vt100(emulator).Feed("\x1b[12;1Hbottom\x1b[H\x1b[3;8r");
    emulator.Resize(5, 26);
    EXPECT_EQ(emulator.Cursor(), (TermPos{0, 0}));
    EXPECT_EQ(emulator.RowText(4), "bottom");
    emulator.Feed("x\r\n\r\n\r\n\r\n\r\ny");  // the old region is gone: the whole screen scrolls
    EXPECT_EQ(emulator.RowText(4), "y");
    EXPECT_EQ(emulator.RowText(3), "bottom");
}

TEST(Screen, GrowingKeepsTheCursorAndGivesTheWholeScreenToScrolling)
{
    TerminalEmulator emulator(12, 40);
    Vt100(emulator).Feed("top\x1b[3;8r\x1b[8;30Hx");
    const TermPos before = emulator.Cursor();
    emulator.Resize(30, 100);
    EXPECT_EQ(emulator.Cursor(), before) << "the cursor stays where it was";
    emulator.Feed("\x1b[30;1Hbottom\r\n");  // from the last row the whole screen scrolls
    EXPECT_EQ(emulator.RowText(28), "bottom");
    EXPECT_EQ(emulator.RowText(29), "");
    EXPECT_EQ(emulator.ScrollbackLines(), 1);
}

TEST(Screen, AWideCharacterComesBackFromTheScrollbackIntoANarrowScreen)
{
    TerminalEmulator emulator(12, 40);
    Vt100(emulator).Feed("N\xe4\xa4\x8a\x1b[S");  // the line with the wide character scrolls off
    ASSERT_EQ(emulator.ScrollbackLines(), 1);
    emulator.Resize(16, 2);  // it comes back, into two columns
    EXPECT_EQ(emulator.RowText(0), "N");
    EXPECT_EQ(emulator.ScrollbackLines(), 0);
}

TEST(Screen, ASavedCursorBeyondANarrowerScreenComesBackOnIt)
{
    TerminalEmulator emulator(12, 40);
    Vt100(emulator).Feed("\x1b[10;30H\x1b" "7\x1b[?1049h");
    emulator.Resize(16, 2);
    emulator.Feed("\x1b[?1049l\x1b" "8");
    EXPECT_LT(emulator.Cursor().col, 2);
    EXPECT_LT(emulator.Cursor().row, 16);
}

TEST(Selection, OneLineEndsInItsLineEnd)
{
    TerminalEmulator emulator;
    Vt100(emulator).Feed("$ echo hello   \r\n");
    TermSelection selection;
    selection.Start({0, 2});
    selection.Extend({0, 40});
    EXPECT_EQ(selection.Text(emulator), "echo hello\r\n");
}

TEST(Selection, LinesOfAMultiLineSelectionEndInCrLf)
{
    TerminalEmulator emulator;
    Vt100(emulator).Feed(Numbered(1, 25));  // row 1 and 2 in the scrollback
    TermSelection selection;
    selection.Start({0, 2});  // backwards, from "w 3" up to "ow 1"
    selection.Extend({-2, 1});
    EXPECT_EQ(selection.Begin(), (TermPos{-2, 1}));
    EXPECT_TRUE(selection.Contains({-1, 0}));
    EXPECT_FALSE(selection.Contains({0, 2}));
    EXPECT_EQ(selection.Text(emulator), "ow 1\r\nrow 2\r\nro\r\n");
}

TEST(Selection, FollowsItsTextIntoTheScrollback)
{
    TerminalEmulator emulator;
    Vt100(emulator).Feed("\x1b[24;1Hlast");
    TermSelection selection;
    selection.Start({23, 0});
    selection.Extend({23, 4});
    emulator.Feed("\r\n\r\n");
    selection.ShiftRows(-emulator.TakeDamage().linesScrolledOff, -emulator.ScrollbackLines());
    EXPECT_EQ(selection.Text(emulator), "last\r\n");
    selection.ShiftRows(-30, -emulator.ScrollbackLines());
    EXPECT_TRUE(selection.IsEmpty());
}

TEST(Selection, AClickWithoutDragSelectsNothing)
{
    TerminalEmulator emulator;
    TermSelection selection;
    selection.Start({1, 1});
    selection.Extend({1, 1});
    EXPECT_TRUE(selection.IsEmpty());
    EXPECT_EQ(selection.Text(emulator), "");
}

}  // namespace
