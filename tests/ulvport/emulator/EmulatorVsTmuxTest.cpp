// The VT100 emulation against tmux: the same byte stream, the same screen
// size, the same text in every cell and the cursor in the same place.
#include "TmuxReference.h"

#include "ulvport/core/emulator/TerminalEmulator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using ulvport::Emulation;
using ulvport::TerminalEmulator;
using ulvtest::ReferenceScreen;
using ulvtest::TmuxReference;

std::string Fixture(const std::string& name)
{
    const char* source = std::getenv("ULV_SOURCE_DIR");
    const std::string path = std::string(source ? source : ".") + "/tests/ulvport/emulator/data/" + name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string Describe(const std::vector<std::string>& lines)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i)
        out += (i < 10 ? " " : "") + std::to_string(i) + "|" + lines[i] + "\n";
    return out;
}

class EmulatorVsTmux : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_tmux = new TmuxReference; }
    static void TearDownTestSuite() { delete s_tmux; }

    // Feeds the stream whole and in pieces of 7 bytes: both must give tmux's screen.
    void ExpectSameScreen(const std::string& bytes, int rows = 24, int cols = 80)
    {
        ASSERT_FALSE(bytes.empty());
        const ReferenceScreen reference = s_tmux->Render(bytes, rows, cols);
        ASSERT_EQ(reference.error, "");
        ASSERT_EQ(reference.lines.size(), static_cast<size_t>(rows));
        for (size_t piece : {bytes.size(), size_t{7}}) {
            TerminalEmulator emulator(rows, cols);
            emulator.SetEmulation(Emulation::Vt100);
            for (size_t at = 0; at < bytes.size(); at += piece)
                emulator.Feed(std::string_view(bytes).substr(at, piece));
            std::vector<std::string> ours;
            for (int row = 0; row < rows; ++row)
                ours.push_back(emulator.RowText(row));
            EXPECT_EQ(ours, reference.lines) << "pieces of " << piece << "\nours:\n"
                                             << Describe(ours) << "tmux:\n" << Describe(reference.lines);
            EXPECT_EQ(emulator.Cursor().row, reference.cursorRow) << "pieces of " << piece;
            EXPECT_EQ(emulator.Cursor().col, reference.cursorCol) << "pieces of " << piece;
        }
    }

    static TmuxReference* s_tmux;
};

TmuxReference* EmulatorVsTmux::s_tmux = nullptr;

TEST_F(EmulatorVsTmux, ShellSession) { ExpectSameScreen(Fixture("shell.bin")); }
TEST_F(EmulatorVsTmux, ViOpeningAndEditingAFile) { ExpectSameScreen(Fixture("vi.bin")); }
TEST_F(EmulatorVsTmux, ViWithXtermSequencesAndAltScreen) { ExpectSameScreen(Fixture("vi-xterm.bin")); }
TEST_F(EmulatorVsTmux, TopOneFrame) { ExpectSameScreen(Fixture("top.bin")); }
TEST_F(EmulatorVsTmux, LynxShowingAPage) { ExpectSameScreen(Fixture("lynx.bin")); }
TEST_F(EmulatorVsTmux, VttestFirstScreens) { ExpectSameScreen(Fixture("vttest.bin")); }

TEST_F(EmulatorVsTmux, VttestScreenFeatures)
{
    // Every screen as vttest shows it, waiting for Return.
    const std::string stream = Fixture("vttest-screen.bin");
    const std::string prompt = "Push <RETURN>";
    int screens = 0;
    for (size_t at = stream.find(prompt); at != std::string::npos; at = stream.find(prompt, at + 1)) {
        SCOPED_TRACE("screen " + std::to_string(++screens));
        ExpectSameScreen(stream.substr(0, at + prompt.size()));
    }
    EXPECT_EQ(screens, 6);
}

std::string Numbered(int from, int to)
{
    std::string out;
    for (int i = from; i <= to; ++i)
        out += "row " + std::to_string(i) + "\r\n";
    return out;
}

TEST_F(EmulatorVsTmux, ClearAndScrollRegions)
{
    const std::string cases[] = {
        // Region 5..15 scrolled by line feeds, then reverse index at its top.
        "\x1b[H\x1b[2J" + Numbered(1, 22) + "\x1b[5;15r\x1b[15;1H" + Numbered(100, 106) + "\x1b[5;1H\x1bM\x1bMtop",
        // Insert and delete lines inside a region, erase parts of lines and of the screen.
        Numbered(1, 24) + "\x1b[3;20r\x1b[10H\x1b[3L\x1b[15H\x1b[2M\x1b[r\x1b[5;5H\x1b[1K\x1b[6;10H\x1b[K"
                          "\x1b[20;3H\x1b[1J\x1b[22;1H\x1b[J",
        // Insert, delete and erase characters; tab stops set and cleared.
        "\x1b[H\x1b[2Jabcdefghijklmnop\x1b[1;4H\x1b[3@XYZ\x1b[1;10H\x1b[2P\x1b[2;1H\x1b[3g\x1b[1;12H\x1bH"
        "\x1b[2;1H\ttab\x1b[3;1H0123456789\x1b[3;3H\x1b[4X",
        // Origin mode within a region, save and restore of the cursor, autowrap on and off.
        "\x1b[H\x1b[2J\x1b[10;20r\x1b[?6h\x1b[1;1Horigin\x1b" "7\x1b[?6l\x1b[r\x1b[24;1Hbottom\x1b" "8!"
        "\x1b[12;75Hwrapping past the margin\x1b[?7l\x1b[14;75Hno wrap past the margin\x1b[?7h",
        // Line drawing set, clear screen twice, scrolling the whole screen by many lines.
        Numbered(1, 60) + "\x1b[2J\x1b[H\x1b(0lqqqk\r\nx   x\r\nmqqqj\x1b(B plain",
        // Index and next line at the bottom margin, SCO save/restore as hosts send it.
        "\x1b[H\x1b[2J\x1b[1;5r\x1b[5;1Hfifth\x1b" "D\x1b" "Dsixth\x1b" "Enext\x1b[r\x1b[10;10Hsaved\x1b[s"
        "\x1b[20;1Hmoved\x1b[uback",
        // REP repeats the last character, wrapping at the margin as typed text does.
        "\x1b[H\x1b[2Jab\x1b[3b\r\n\x1b(0q\x1b[9b\x1b(B\r\n\x1b[3;76Hxy\x1b[6b\x1b[5;1H\xc3\xa9\x1b[2b"
        "\r\nx\a\x1b[2by\x1b[1m\x1b[3bz\x1b[m\x1b[2b\x1b[2b\r\n\x1b[2b",
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes);
        ExpectSameScreen(bytes);
    }
}

TEST_F(EmulatorVsTmux, MalformedUtf8AndC1ControlsAreDropped)
{
    ExpectSameScreen("a\xc2\x88" "b|\xc2\x88" "x|a\xc2" "b|a\xff" "b|a\xe4\xb8" "b|surrogate \xed\xa0\x80" "b|"
                     "overlong \xc0\xaf" "b|\xf4\x90\x80\x80" "b|a\xc2\x1b[1m\x88" "b|\xe4\xb8\xad\xf0\x9f\x98\x80"
                     "\xc2\xa0\xc2\xbf\r\n\xe4\xb8" "\xad split");
}

TEST_F(EmulatorVsTmux, ControlStringsShowNothing)
{
    ExpectSameScreen("a\x1b]0;title\x07" "b\x1bPzz\x1b\\c\x1b_apc\x1b\\d\x1bXsos\x1b\\e\x1b^pm\x1b\\f"
                     "\x1b]0;\r\n\x07g\x1b_no\x18h\x1b]2;" + std::string(2000, 'x') + "\x07i");
}

TEST_F(EmulatorVsTmux, OtherScreenSizes)
{
    ExpectSameScreen(Fixture("shell.bin"), 10, 40);
    ExpectSameScreen(Numbered(1, 30) + "\x1b[2;4r\x1b[4Hx\n\n\ny", 5, 20);
}

}  // namespace
