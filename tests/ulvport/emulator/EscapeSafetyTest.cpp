// Whatever the host sends, libvterm is handed whole escapes only: never a
// REP (it loops for ever on one after a glyph without width), never more
// than 16 arguments (it writes past its array), and never the first part of
// an escape whose rest the adapter keeps, so that later bytes complete it.
#include "HangWatchdog.h"
#include "LibvtermParserProbe.h"

#include "ulvport/core/emulator/TerminalEmulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using ulvport::Emulation;
using ulvport::TerminalEmulator;
using ulvport::TermPos;
using ulvtest::AdapterStreamCheck;
using ulvtest::HangWatchdog;

// CR LF and a lone combining mark: the last glyph libvterm printed has no
// width, so a REP reaching it would never end.
const std::string kNoWidth = "\r\n\xcc\x81";

std::string Arguments(int count)
{
    std::string out;
    for (int i = 1; i <= count; ++i)
        out += (i > 1 ? ";" : "") + std::to_string(i);
    return out;
}

struct HostCase {
    std::string name;
    std::string stream;
    int row;           // the row the stream ends on
    std::string text;  // that row's text
    int col;           // where the cursor ends
};

std::vector<HostCase> HalfReadEscapes()
{
    std::vector<HostCase> cases = {
        {"the nine bytes", kNoWidth + "\x1b.[b[b", 1, "[b", 2},
        {"two intermediates", kNoWidth + "\x1b#([b[b", 1, "[b", 2},
        {"ESC ESC", kNoWidth + "\x1b\x1b[b[b", 1, "[b", 2},
        {"ESC after an intermediate", kNoWidth + "\x1b.\x1b[b[b", 1, "[b", 2},
        {"a control after an intermediate", kNoWidth + "\x1b.\r[b[b", 1, "[b", 2},
        {"DEL and a high byte after an intermediate", kNoWidth + "\x1b.\x7f\xc3[b[b", 1, "[b", 2},
        {"ESC inside a sequence", kNoWidth + "\x1b[1\x1b.[b[b", 1, "[b", 2},
        {"a sequence inside an OSC string", kNoWidth + "\x1b]0;t\x1b[b[b", 1, "[b", 2},
        {"an escape with an intermediate inside an OSC string", kNoWidth + "\x1b]0;t\x1b.[b[b", 1, "[b", 2},
        {"a sequence inside a DCS string", kNoWidth + "\x1bPq\x1b[b[b", 1, "[b", 2},
        {"OSC opened after an intermediate", kNoWidth + "\x1b.]0;t\x07[b", 1, "[b", 2},
        {"DCS opened after an intermediate", kNoWidth + "\x1b.Pq\x1b\\[b", 1, "[b", 2},
        {"X after an intermediate ends the escape", kNoWidth + "\x1b.X[b", 1, "[b", 2},
        {"too many arguments after an intermediate",
         kNoWidth + "\x1b.[" + Arguments(20) + "m[" + Arguments(20) + "mX", 1, "[" + Arguments(20) + "mX", 53},
        {"too many arguments after ESC ESC", kNoWidth + "\x1b\x1b[" + Arguments(17) + "m[" + Arguments(17) + "m", 1,
         "[" + Arguments(17) + "m", 43},
        {"REP after a lone combining mark", "\xcc\x81\x1b[5bx", 0, "x", 1},
        {"REP after a combining mark on a letter", "a\xcc\x81\x1b[3bx", 0, "a\xcc\x81x", 2},
        {"REP after a zero width space", "\xe2\x80\x8b\x1b[3bx", 0, "x", 1},
        {"REP after a wide character", "\xe4\xb8\xad\x1b[2bx", 0, "\xe4\xb8\xadx", 3},
        {"REP, then a combining mark, then REP", "a\x1b[2b\xcc\x81\x1b[2bx", 0, "aaa\xcc\x81x", 4},
    };
    for (char intermediate = 0x20; intermediate < 0x30; ++intermediate) {
        cases.push_back({"intermediate " + std::to_string(intermediate),
                         kNoWidth + "\x1b" + intermediate + "[b[b", 1, "[b", 2});
    }
    return cases;
}

std::string Fixture(const std::string& name)
{
    const char* source = std::getenv("ULV_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/ulvport/emulator/data/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void FeedInPieces(TerminalEmulator& emulator, const std::string& bytes, size_t piece)
{
    for (size_t at = 0; at < bytes.size(); at += piece)
        emulator.Feed(std::string_view(bytes).substr(at, piece));
}

TEST(EscapeSafety, Vt100ComesBackFromEveryHalfReadEscape)
{
    for (const HostCase& c : HalfReadEscapes()) {
        for (size_t piece : {c.stream.size(), size_t{1}, size_t{2}, size_t{3}}) {
            const std::string what = c.name + " in pieces of " + std::to_string(piece);
            TerminalEmulator emulator;
            emulator.SetEmulation(Emulation::Vt100);
            {
                HangWatchdog watchdog("feeding " + what);
                FeedInPieces(emulator, c.stream, piece);
            }
            EXPECT_EQ(emulator.RowText(c.row), c.text) << what;
            EXPECT_EQ(emulator.Cursor(), (TermPos{c.row, c.col})) << what;
        }
    }
}

// Every prefix that leaves an escape half read, every way to go on from it,
// then bytes that would complete a REP for libvterm.
std::vector<std::string> EscapeCombinations()
{
    const std::string openings[] = {"\x1b", "\x1b.", "\x1b #", "\x1b(", "\x1b\x1b", "\x1b[", "\x1b[1;", "\x1b[?",
                                    "\x1b[1 ", "\x1b]0;t", "\x1bPq", "\x1bX", "\x1b_", "\x1b^"};
    const std::string continuations[] = {"[b", "]0;x\x07", "Pq\x1b\\", "X", "\x1b[b", "\x1b\\", "\x1b.", "\x18",
                                         "\x1a", "\r", "\x7f", "\xc3", "\x07", "", "\x1b[" + Arguments(17) + "m"};
    std::vector<std::string> out;
    for (const std::string& opening : openings) {
        for (const std::string& continuation : continuations)
            out.push_back(kNoWidth + opening + continuation + "[b[b\x1b\\[b" + "[" + Arguments(17) + "m");
    }
    return out;
}

TEST(EscapeSafety, AdaptersNeverHandLibvtermPartOfAnEscape)
{
    std::vector<std::string> streams = EscapeCombinations();
    for (const HostCase& c : HalfReadEscapes())
        streams.push_back(c.stream);
    for (const char* name : {"shell.bin", "vi-xterm.bin", "lynx.bin", "vttest.bin", "vttest-screen.bin"}) {
        streams.push_back(Fixture(name));
        ASSERT_FALSE(streams.back().empty()) << name;
    }
    for (Emulation emulation : {Emulation::Tty, Emulation::Ansi, Emulation::Vt52, Emulation::Vt100}) {
        for (const std::string& stream : streams) {
            for (size_t piece : {stream.size(), size_t{1}, size_t{2}, size_t{3}, size_t{7}}) {
                AdapterStreamCheck check(emulation);
                for (size_t at = 0; at < stream.size(); at += piece)
                    check.Feed(std::string_view(stream).substr(at, piece));
                EXPECT_EQ(check.Failure(), "") << "emulation " << static_cast<int>(emulation) << ", pieces of "
                                               << piece << ", stream " << stream.substr(0, 80);
            }
        }
    }
}

TEST(EscapeSafety, LocalTextNeverHandsLibvtermTooManyArguments)
{
    for (Emulation emulation : {Emulation::Tty, Emulation::Vt52, Emulation::Vt100, Emulation::Ansi}) {
        TerminalEmulator emulator;
        emulator.SetEmulation(emulation);
        emulator.ShowLocalText("\x1b[" + Arguments(20) + "mX\x1b[33mY");
        EXPECT_EQ(emulator.RowText(0), "XY") << static_cast<int>(emulation);
        EXPECT_EQ(emulator.CellAt(0, 1).fg, ulvport::TermColor::Indexed(3)) << static_cast<int>(emulation);
    }
}

// The emulator writes to libvterm itself on a clear, a resize or a change of
// emulation; a string the host has only begun must not swallow those writes
// nor spill its rest onto the screen.
TEST(EscapeSafety, ClearResizeAndEmulationChangeInsideAHalfReadString)
{
    for (const std::string opening : {"\x1b]0;ti", "\x1bPzz", "\x1b_ti"}) {
        const std::string what = opening.substr(1, 1);
        TerminalEmulator cleared;
        cleared.SetEmulation(Emulation::Vt100);
        cleared.Feed("a" + opening);
        cleared.Clear();
        cleared.Feed("tle\x1b\\Z");
        EXPECT_EQ(cleared.RowText(0), "Z") << what;

        TerminalEmulator resized;
        resized.SetEmulation(Emulation::Vt100);
        resized.Feed("a" + opening);
        resized.Resize(20, 60);
        resized.Feed("tle\x1b\\Z");
        EXPECT_EQ(resized.RowText(0), "aZ") << what;
        EXPECT_EQ(resized.Cursor(), (TermPos{0, 2})) << what;

        TerminalEmulator switched;
        switched.SetEmulation(Emulation::Vt100);
        switched.Feed("a" + opening);
        switched.SetEmulation(Emulation::Vt52);
        switched.SetEmulation(Emulation::Vt100);
        switched.Feed("Z");
        EXPECT_EQ(switched.RowText(0), "aZ") << what;
    }
}

}  // namespace
