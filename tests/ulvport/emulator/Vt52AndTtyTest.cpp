// VT52 and TTY with small hand-made streams.
#include "ulvport/core/emulator/TerminalEmulator.h"

#include <gtest/gtest.h>

namespace {

using ulvport::Emulation;
using ulvport::TermKey;
using ulvport::TerminalEmulator;

std::string Esc(const std::string& rest) { return "\x1b" + rest; }

// ESC Y takes the row and column as characters offset by 32.
std::string Vt52Goto(int row, int col)
{
    // Row 5, column 10 becomes the characters 37 and 42, which are % and *.
    return Esc("Y") + static_cast<char>(32 + row) + static_cast<char>(32 + col);
}

// One stream fed to a fresh emulator, and the single row to check afterwards; row counts from 0.
struct Vt52Case {
    const char* name;
    std::string stream;
    int row;
    std::string text;  // expected text of that row
};

TEST(Vt52, EscapesActLikeAVt52)
{
    // In the second case u lands at row 2, column 3. Two steps down, d lands at row 4, column 4,
    // leaving the cursor in column 5; two steps left put l in column 3, and two right from column
    // 4 put r in column 6: "   ld r". For the parity case, 0xC1 and 0xE2 without the top bit are
    // 0x41 and 0x62, A and b. At the right margin each further character overwrites column 79, so
    // only the last one, Z, remains there.
    const Vt52Case cases[] = {
        {"direct cursor address", Vt52Goto(5, 10) + "X", 5, "          X"},
        {"cursor up, down, right, left", Vt52Goto(3, 3) + Esc("A") + "u" + Esc("B") + Esc("B") + "d" + Esc("D") +
                                              Esc("D") + "l" + Esc("C") + Esc("C") + "r",
         4, "   ld r"},
        {"home", Vt52Goto(7, 7) + "x" + Esc("H") + "h", 0, "h"},
        {"erase to end of line", "abcdef" + Esc("D") + Esc("D") + Esc("D") + Esc("K"), 0, "abc"},
        {"erase to end of screen", "keep\r\ngone\r\ngone" + Esc("A") + Esc("J"), 0, "keep"},
        {"erase to end of screen, rows below", "keep\r\ngone\r\ngone" + Esc("A") + "\r" + Esc("J"), 1, ""},
        {"reverse line feed scrolls at the top", "first" + Esc("H") + Esc("I") + "new", 1, "first"},
        {"graphics mode", Esc("F") + "aq" + Esc("G") + "q", 0, "\u2592\u2500q"},
        {"CSI means nothing to a VT52", Esc("[2J") + "x", 0, "2Jx"},
        {"top bit is parity", std::string("\xC1\xE2"), 0, "Ab"},
        {"no wrap at the right margin", std::string(85, 'a') + "Z", 0, std::string(79, 'a') + "Z"},
        {"row and column out of range stay on screen", Vt52Goto(90, 94) + "E", 23, std::string(79, ' ') + "E"},
        {"controls other than CR LF BS TAB BEL are ignored", "a\x0e\x0f\x01" "b\tc\bd", 0, "ab      d"},
    };
    for (const Vt52Case& c : cases) {
        // A new emulator per case, so no cursor position or graphics mode leaks into the next one.
        TerminalEmulator emulator;
        emulator.SetEmulation(Emulation::Vt52);
        emulator.Feed(c.stream);
        EXPECT_EQ(emulator.RowText(c.row), c.text) << c.name;
    }
}

TEST(Vt52, DirectCursorAddressSplitAcrossWrites)
{
    TerminalEmulator emulator;
    emulator.SetEmulation(Emulation::Vt52);
    // Fed byte by byte, the address is spread over four writes: ESC, Y, row and column. The
    // emulator must remember which of them it still waits for.
    const std::string stream = Vt52Goto(2, 4) + "split";
    for (char ch : stream)
        emulator.Feed(std::string(1, ch));
    EXPECT_EQ(emulator.RowText(2), "    split");
}

TEST(Vt52, IdentifyIsAnswered)
{
    TerminalEmulator emulator;
    emulator.SetEmulation(Emulation::Vt52);
    emulator.Feed(Esc("Z"));
    // The VT52 identifies itself with ESC / Z, unlike the CSI reply in VT100 mode.
    EXPECT_EQ(emulator.TakeOutput(), "\x1b/Z");
    emulator.Feed(Esc("[c"));  // a VT100 query gets no answer from a VT52
    EXPECT_EQ(emulator.TakeOutput(), "");
}

TEST(Vt52, KeypadModesChangeWhatTheKeypadSends)
{
    TerminalEmulator emulator;
    emulator.SetEmulation(Emulation::Vt52);
    emulator.PressKey(TermKey::Kp5);
    emulator.PressKey(TermKey::KpEnter);
    EXPECT_EQ(emulator.TakeOutput(), "5\r");
    // Application mode sends ESC ? and the plain character plus 0x40: 5 (0x35) gives u (0x75), CR
    // gives M and the period (0x2E) gives n (0x6E).
    emulator.Feed(Esc("="));
    emulator.PressKey(TermKey::Kp5);
    emulator.PressKey(TermKey::KpEnter);
    emulator.PressKey(TermKey::KpPeriod);
    EXPECT_EQ(emulator.TakeOutput(), "\x1b?u\x1b?M\x1b?n");
    emulator.Feed(Esc(">"));
    emulator.PressKey(TermKey::Kp0);
    EXPECT_EQ(emulator.TakeOutput(), "0");
}

TEST(Vt52, CursorAndFunctionKeys)
{
    TerminalEmulator emulator;
    emulator.SetEmulation(Emulation::Vt52);
    emulator.Feed(Esc("[?1h"));  // cursor-key mode belongs to VT100: no effect here
    for (TermKey key : {TermKey::Up, TermKey::Down, TermKey::Right, TermKey::Left, TermKey::F1, TermKey::F4})
        emulator.PressKey(key);
    emulator.PressKey(TermKey::PageUp);  // no such key on a VT52
    // The literals are split because A to D are hex digits and would otherwise be read as part of
    // \x1b. P and S are not, so they can follow directly.
    EXPECT_EQ(emulator.TakeOutput(), "\x1b" "A\x1b" "B\x1b" "C\x1b" "D\x1bP\x1bS");
}

TEST(Vt52, EscLessThanSwitchesToAnsiMode)
{
    TerminalEmulator emulator;
    emulator.SetEmulation(Emulation::Vt52);
    // Everything after ESC < is read as ANSI in the same Feed call: the clear removes "old", and
    // 3;2 counts from 1, so the text starts at row 2, column 1.
    emulator.Feed("old" + Esc("<") + Esc("[2J") + Esc("[3;2H") + "ansi");
    EXPECT_EQ(emulator.GetEmulation(), Emulation::Vt100);
    // The switch came from the host, and the damage record is how the owner of the emulator learns
    // of it.
    EXPECT_TRUE(emulator.TakeDamage().emulationChanged);
    EXPECT_EQ(emulator.RowText(0), "");
    EXPECT_EQ(emulator.RowText(2), " ansi");
    emulator.Feed(std::string(85, 'w'));  // VT100 wraps again: 75 fit after " ansi"
    // 85 characters less the 75 that fill row 2 leave 10 for the next row.
    EXPECT_EQ(emulator.RowText(3), std::string(10, 'w'));
}

TEST(Tty, ShowsPrintablesAndActsOnFiveControlsOnly)
{
    // Dropping ESC alone leaves the rest of a sequence as visible text. The length 7 in the
    // controls case is needed because the literal contains a NUL, where a plain C string would
    // end.
    const struct {
        const char* name;
        std::string stream;
        std::string text;
    } cases[] = {
        {"escape sequences are not interpreted", "ab\x1b[31mc\x1b[2J", "ab[31mc[2J"},
        {"carriage return", "xyz\rA", "Ayz"},
        {"backspace", "abc\bX", "abX"},
        {"tab", "a\tb", "a       b"},
        {"other controls are dropped", std::string("a\x0e\x00\x7f\x0c\x0b" "b", 7), "ab"},
        {"UTF-8 text", "caf\xc3\xa9", "caf\u00e9"},
    };
    for (const auto& c : cases) {
        TerminalEmulator emulator;
        emulator.SetEmulation(Emulation::Tty);
        emulator.Feed(c.stream);
        EXPECT_EQ(emulator.RowText(0), c.text) << c.name;
        // Showing host text must never queue bytes to send back.
        EXPECT_EQ(emulator.TakeOutput(), "") << c.name;
    }
}

TEST(Tty, LineFeedAndBell)
{
    TerminalEmulator emulator;
    emulator.SetEmulation(Emulation::Tty);
    // A bare LF moves down and keeps the column: after "two" the cursor is in column 3, so the !
    // appears there on the next row.
    emulator.Feed("one\r\ntwo\n!\a\a");
    EXPECT_EQ(emulator.RowText(0), "one");
    EXPECT_EQ(emulator.RowText(1), "two");
    EXPECT_EQ(emulator.RowText(2), "   !");
    EXPECT_EQ(emulator.TakeDamage().bells, 2);
}

TEST(Tty, KeysSendPlainBytes)
{
    TerminalEmulator emulator;
    emulator.SetEmulation(Emulation::Tty);
    // The cursor and function keys add nothing to the output, so the expected bytes begin with the
    // CR of Enter.
    emulator.PressKey(TermKey::Up);  // nothing: a teletype has no cursor keys
    emulator.PressKey(TermKey::F1);
    emulator.PressKey(TermKey::Enter);
    emulator.PressKey(TermKey::Tab);
    emulator.PressKey(TermKey::Kp7);
    emulator.TypeChar(U'q');
    EXPECT_EQ(emulator.TakeOutput(), "\r\t7q");
}

}  // namespace

// ShowLocalText understands colour sequences even where the chosen emulation would not, and this
// must not change how Feed reads the host's bytes.
TEST(LocalText, ColoursTheProgramsOwnTextInEveryEmulation)
{
    for (const Emulation emulation : {Emulation::Tty, Emulation::Vt52, Emulation::Vt100, Emulation::Ansi}) {
        TerminalEmulator emulator;
        emulator.SetEmulation(emulation);
        // The colours 33, 37 and 36 become the indexes 3, 7 and 6. The text changes colour at
        // columns 0, 6 and 9, so the cells checked at 0, 7 and 10 each fall on a letter of their
        // own part.
        emulator.ShowLocalText("\x1b[33mUlvane\x1b[37m is\x1b[36m here\r\n");
        EXPECT_EQ(emulator.RowText(0), "Ulvane is here") << static_cast<int>(emulation);
        EXPECT_EQ(emulator.CellAt(0, 0).fg, ulvport::TermColor::Indexed(3)) << static_cast<int>(emulation);
        EXPECT_EQ(emulator.CellAt(0, 7).fg, ulvport::TermColor::Indexed(7)) << static_cast<int>(emulation);
        EXPECT_EQ(emulator.CellAt(0, 10).fg, ulvport::TermColor::Indexed(6)) << static_cast<int>(emulation);
    }
    // The host's bytes are still read the emulation's way.
    TerminalEmulator tty;
    tty.SetEmulation(Emulation::Tty);
    // The local sequence is consumed, while from the host's only ESC is dropped and [31m shows as
    // text.
    tty.ShowLocalText("\x1b[33mA");
    tty.Feed("\x1b[31mB");
    EXPECT_EQ(tty.RowText(0), "A[31mB");
}
