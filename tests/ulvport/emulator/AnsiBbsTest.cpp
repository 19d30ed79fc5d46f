// ANSI as BBS screens use it: code page 437 glyphs and the habits of ANSI.SYS.
#include "ulvport/core/emulator/Cp437.h"
#include "ulvport/core/emulator/TerminalEmulator.h"

#include <gtest/gtest.h>

namespace {

using ulvport::Emulation;
using ulvport::TermColor;
using ulvport::TermKey;
using ulvport::TerminalEmulator;

TerminalEmulator& Ansi(TerminalEmulator& emulator)
{
    emulator.SetEmulation(Emulation::Ansi);
    return emulator;
}

TEST(AnsiBbs, ShowsCp437Glyphs)
{
    const struct {
        std::string bytes;
        const char* text;
    } cases[] = {
        {"\xC9\xCD\xCD\xBB", "\u2554\u2550\u2550\u2557"},        // double frame
        {"\xB0\xB1\xB2\xDB\xDC\xDF", "\u2591\u2592\u2593\u2588\u2584\u2580"},  // shades and blocks
        {"\x01\x02\x03\x04\x05\x06", "\u263A\u263B\u2665\u2666\u2663\u2660"},   // low controls as glyphs
        {"\x10\x11\x18\x19\x1A\x1E", "\u25BA\u25C4\u2191\u2193\u2192\u25B2"},
        {"\x7F\x80\x81\x9B\x9C\xE1\xE3\xF8", "\u2302\u00C7\u00FC\u00A2\u00A3\u00DF\u03C0\u00B0"},
        {"\x84\x94\x81", "\u00E4\u00F6\u00FC"},
    };
    for (const auto& c : cases) {
        TerminalEmulator emulator;
        Ansi(emulator).Feed(c.bytes);
        EXPECT_EQ(emulator.RowText(0), c.text);
    }
}

TEST(AnsiBbs, EveryHighByteHasItsOwnGlyph)
{
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        const char32_t glyph = ulvport::Cp437Glyph(static_cast<uint8_t>(byte));
        EXPECT_GE(glyph, 0xA0u);
        EXPECT_EQ(ulvport::Cp437Byte(glyph), byte);
    }
}

TEST(AnsiBbs, ConsoleHabits)
{
    const struct {
        const char* name;
        std::string stream;
        int row;
        std::string text;
    } cases[] = {
        {"save and restore cursor", "ab\x1b[s\x1b[5;5Hfar\x1b[uCD", 0, "abCD"},
        {"clear screen also homes", "old\r\nold\x1b[2Jnew", 0, "new"},
        {"form feed clears and homes", "old\r\nold\x0cnew", 0, "new"},
        {"form feed leaves nothing below", "old\r\nold\x0cnew", 1, ""},
        {"colour sequences are not shown", "\x1b[0;1;33;44mYellow\x1b[0m", 0, "Yellow"},
        {"no control strings: ESC ] is dropped", "\x1b]0;title\x07Z", 0, "0;title" "Z"},
        {"an overlong sequence is read and dropped", "\x1b[" + std::string(300, '1') + "mX", 0, "X"},
        {"cursor positioning", "\x1b[3;10HX", 2, "         X"},
        {"line feed inside a sequence acts at once", "a\x1b[\n1mb", 1, " b"},
    };
    for (const auto& c : cases) {
        TerminalEmulator emulator;
        Ansi(emulator).Feed(c.stream);
        EXPECT_EQ(emulator.RowText(c.row), c.text) << c.name;
    }
}

TEST(AnsiBbs, BoldMakesColoursBright)
{
    TerminalEmulator emulator;
    Ansi(emulator).Feed("\x1b[1;31mR\x1b[0;32mG");
    EXPECT_EQ(emulator.CellAt(0, 0).fg, TermColor::Indexed(9));
    EXPECT_EQ(emulator.CellAt(0, 1).fg, TermColor::Indexed(2));
    EXPECT_FALSE(emulator.CellAt(0, 1).attrs.bold);
}

TEST(AnsiBbs, AnswersCursorPositionReport)
{
    TerminalEmulator emulator;
    Ansi(emulator).Feed("\x1b[5;7H\x1b[6n");
    EXPECT_EQ(emulator.TakeOutput(), "\x1b[5;7R");
}

TEST(AnsiBbs, KeysAndTypedCharacters)
{
    TerminalEmulator emulator;
    Ansi(emulator);
    emulator.PressKey(TermKey::Up);
    emulator.PressKey(TermKey::Home);
    emulator.PressKey(TermKey::End);
    emulator.PressKey(TermKey::PageUp);
    emulator.PressKey(TermKey::PageDown);
    emulator.PressKey(TermKey::Insert);
    emulator.PressKey(TermKey::Delete);
    EXPECT_EQ(emulator.TakeOutput(), "\x1b[A\x1b[H\x1b[K\x1b[V\x1b[U\x1b[@\x7f");
    emulator.TypeChar(U'\u00E9');  // in code page 437
    emulator.TypeChar(U'\u20AC');  // not in it: nothing is sent
    emulator.TypeChar(U'a');
    EXPECT_EQ(emulator.TakeOutput(), "\x82" "a");
}

}  // namespace
