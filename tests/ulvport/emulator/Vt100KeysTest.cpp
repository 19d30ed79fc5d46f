// Keys of the VT100 emulation, in normal and application modes, and the
// answers the emulator sends to the host's queries.
#include "ulvport/core/emulator/TerminalEmulator.h"

#include <gtest/gtest.h>

namespace {

using ulvport::Emulation;
using ulvport::TermKey;
using ulvport::TerminalEmulator;

// Presses the keys in order with the same modifiers and returns the bytes they queued. TakeOutput
// also empties the queue, so each call shows only its own keys.
std::string Keys(TerminalEmulator& emulator, std::initializer_list<TermKey> keys, unsigned modifiers = 0)
{
    for (TermKey key : keys)
        emulator.PressKey(key, modifiers);
    return emulator.TakeOutput();
}

class Vt100Keys : public ::testing::Test {
protected:
    void SetUp() override { emulator.SetEmulation(Emulation::Vt100); }
    TerminalEmulator emulator;
};

TEST_F(Vt100Keys, CursorKeysInNormalAndApplicationMode)
{
    // Private mode 1 changes the prefix from ESC [ to ESC O while the final letter stays.
    // Resetting the mode must bring the first form back.
    const auto arrows = {TermKey::Up, TermKey::Down, TermKey::Right, TermKey::Left};
    EXPECT_EQ(Keys(emulator, arrows), "\x1b[A\x1b[B\x1b[C\x1b[D");
    emulator.Feed("\x1b[?1h");
    EXPECT_EQ(Keys(emulator, arrows), "\x1bOA\x1bOB\x1bOC\x1bOD");
    emulator.Feed("\x1b[?1l");
    EXPECT_EQ(Keys(emulator, {TermKey::Up}), "\x1b[A");
}

TEST_F(Vt100Keys, CursorKeyModeSurvivesSplitWrites)
{
    // The parser has to keep its state between Feed calls: the introducer, the parameter and the
    // final byte arrive one after another.
    emulator.Feed("\x1b[?");
    emulator.Feed("1");
    emulator.Feed("h");
    EXPECT_EQ(Keys(emulator, {TermKey::Left}), "\x1bOD");
}

TEST_F(Vt100Keys, KeypadInNumericAndApplicationMode)
{
    // In application mode the final byte is the key's plain character plus 0x40: 1 (0x31) gives q
    // (0x71), - (0x2D) gives m (0x6D) and CR (0x0D) gives M (0x4D).
    const auto keypad = {TermKey::Kp1, TermKey::Kp9, TermKey::KpMinus, TermKey::KpEnter};
    EXPECT_EQ(Keys(emulator, keypad), "19-\r");
    emulator.Feed("\x1b=");
    EXPECT_EQ(Keys(emulator, keypad), "\x1bOq\x1bOy\x1bOm\x1bOM");
    emulator.Feed("\x1b>");
    EXPECT_EQ(Keys(emulator, {TermKey::Kp5}), "5");
}

TEST_F(Vt100Keys, FunctionAndEditingKeys)
{
    // F1 to F4 use the ESC O form; from F5 on the keys send a number closed by a tilde, as the
    // editing keys do.
    EXPECT_EQ(Keys(emulator, {TermKey::F1, TermKey::F2, TermKey::F3, TermKey::F4}), "\x1bOP\x1bOQ\x1bOR\x1bOS");
    EXPECT_EQ(Keys(emulator, {TermKey::F5, TermKey::F12}), "\x1b[15~\x1b[24~");
    EXPECT_EQ(Keys(emulator, {TermKey::PageUp, TermKey::PageDown, TermKey::Insert, TermKey::Delete}),
              "\x1b[5~\x1b[6~\x1b[2~\x1b[3~");
    EXPECT_EQ(Keys(emulator, {TermKey::Enter, TermKey::Tab, TermKey::Escape}), "\r\t\x1b");
}

TEST_F(Vt100Keys, BackspaceSendsDeleteOrBackspace)
{
    EXPECT_EQ(Keys(emulator, {TermKey::Backspace}), "\x7f");
    // The setting acts on the next key press, with no need to set the emulation again.
    emulator.SetBackspaceSendsDelete(false);
    EXPECT_EQ(Keys(emulator, {TermKey::Backspace}), "\b");
}

TEST_F(Vt100Keys, TypedCharacters)
{
    // U+00E9 leaves as its two UTF-8 bytes, Ctrl keeps the low five bits (c, 0x63, becomes 0x03),
    // and Alt puts ESC in front.
    emulator.TypeChar(U'a');
    emulator.TypeChar(U'\u00E9');
    emulator.TypeChar(U'c', ulvport::ModCtrl);
    emulator.TypeChar(U'x', ulvport::ModAlt);
    EXPECT_EQ(emulator.TakeOutput(), "a\xc3\xa9\x03\x1bx");
}

TEST_F(Vt100Keys, AnswersDeviceAttributesAndCursorReports)
{
    emulator.Feed("\x1b[c");
    EXPECT_EQ(emulator.TakeOutput(), "\x1b[?1;2c");
    // The report counts from 1 like the move itself, so the same 12 and 34 come back.
    emulator.Feed("\x1b[12;34H\x1b[6n");
    EXPECT_EQ(emulator.TakeOutput(), "\x1b[12;34R");
    emulator.Feed("\x1b[5n");
    EXPECT_EQ(emulator.TakeOutput(), "\x1b[0n");
}

}  // namespace
