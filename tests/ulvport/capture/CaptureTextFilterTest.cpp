// The text form of the session log: what is left of the host's bytes once
// the escapes are gone and the line controls have done their work. Every case
// runs whole, byte by byte, and cut at every place in two.
#include <gtest/gtest.h>

#include <string>

#include "ulvport/core/capture/CaptureTextFilter.h"

namespace {

using ulvport::CaptureTextFilter;

struct FilterCase {
    const char* label;
    std::string input;
    std::string lines;  // what Feed gives, then Finish
    bool vt52 = false;
};

const FilterCase kCases[] = {
    {"plain lines with CR LF", "one\r\ntwo\r\n", "one\ntwo\n"},
    {"bare LF ends a line too", "one\ntwo\n", "one\ntwo\n"},
    {"CR CR LF", "one\r\r\n", "one\n"},
    {"the line not yet ended comes at the finish", "$ ", "$"},
    {"CSI colours", "\x1b[1;33mwarm\x1b[0m\r\n", "warm\n"},
    {"CSI private mode and intermediate", "\x1b[?2004h\x1b[2 qx\r\n", "x\n"},
    {"CSI cursor moves leave the text", "a\x1b[10;20Hb\x1b[Kc\r\n", "abc\n"},
    {"a control inside a CSI still acts", "ab\x1b[1\r2mc\r\n", "cb\n"},
    {"CAN cancels a CSI", "\x1b[12\x18xy\r\n", "xy\n"},
    {"OSC ended by BEL", "\x1b]0;title\x07text\r\n", "text\n"},
    {"OSC ended by ESC backslash", "\x1b]2;a b c\x1b\\text\r\n", "text\n"},
    {"DCS ended by ST", "\x1bPq#0;2;0;0;0\x1b\\x\r\n", "x\n"},
    {"ESC inside a string starts a new escape", "\x1b]0;t\x1b[1mx\r\n", "x\n"},
    {"ESC and one character", "\x1b" "7a\x1b" "8b\x1b=c\x1b>\r\n", "abc\n"},
    {"ESC with an intermediate", "\x1b(Ba\x1b#8b\x1b)0c\r\n", "abc\n"},
    {"VT52 cursor address takes two more bytes", "\x1bY  ab\x1bY!Xc\r\n", "abc\n", true},
    {"VT52 escapes of one character", "\x1b" "Aa\x1bHb\x1bJc\x1b[d\r\n", "a" "b" "c" "d\n", true},
    {"VT52 ESC < gives ANSI back", "\x1b<\x1b[1mx\r\n", "x\n", true},
    {"without VT52, ESC Y is ESC and one character", "\x1bY  ab\r\n", "  ab\n"},
    {"CR then text overwrites", "progress 10%\rprogress 99%\r\n", "progress 99%\n"},
    {"CR then shorter text keeps the rest", "abcdef\rXY\r\n", "XYcdef\n"},
    {"BS steps back and the next character overwrites", "abc\bX\r\n", "abX\n"},
    {"BS space BS erases at the end", "abc\b \b\r\n", "ab\n"},
    {"BS at the start of a line stays there", "\b\bab\r\n", "ab\n"},
    {"tab goes to the next stop", "a\tb\r\n", "a       b\n"},
    {"bell, NUL, DEL and shifts are dropped", std::string("a\x07\x00\x7f\x0e\x0f" "b\r\n", 10), "ab\n"},
    {"form feed ends the line", "a\fb\r\n", "a\nb\n"},
    {"UTF-8 is one character for BS", "a\xc3\xa9\bz\r\n", "az\n"},
    {"UTF-8 passes", "gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac\r\n", "gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac\n"},
    {"8-bit text passes", "\xb0\xb1\xb2\r\n", "\xb0\xb1\xb2\n"},
    {"empty lines stay", "\r\n\r\nx\r\n", "\n\nx\n"},
};

std::string Filtered(const FilterCase& c, size_t cut, size_t step)
{
    CaptureTextFilter filter;
    filter.SetVt52(c.vt52);
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(c.input.data());
    if (step == 0) {
        filter.Feed(bytes, cut, out);
        filter.Feed(bytes + cut, c.input.size() - cut, out);
    } else {
        for (size_t i = 0; i < c.input.size(); ++i)
            filter.Feed(bytes + i, 1, out);
    }
    filter.Finish(out);
    return out;
}

TEST(CaptureTextFilter, TableWholeSplitAndByteByByte)
{
    for (const FilterCase& c : kCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Filtered(c, c.input.size(), 0), c.lines);
        EXPECT_EQ(Filtered(c, 0, 1), c.lines) << "byte by byte";
        for (size_t cut = 1; cut < c.input.size(); ++cut)
            ASSERT_EQ(Filtered(c, cut, 0), c.lines) << "cut at " << cut;
    }
}

TEST(CaptureTextFilter, AVeryLongLineComesOutInBoundedPieces)
{
    CaptureTextFilter filter;
    const std::string longLine(CaptureTextFilter::kMaxLineCharacters * 2 + 5, 'x');
    std::string out;
    filter.Feed(reinterpret_cast<const uint8_t*>(longLine.data()), longLine.size(), out);
    filter.Finish(out);
    const std::string piece(CaptureTextFilter::kMaxLineCharacters, 'x');
    EXPECT_EQ(out, piece + "\n" + piece + "\n" + "xxxxx");
}

TEST(CaptureTextFilter, AnUnendedStringSwallowsNoMoreThanItself)
{
    // An OSC that never ends hides what follows until it does, and no more.
    CaptureTextFilter filter;
    std::string out;
    const std::string bytes = "a\r\n\x1b]0;" + std::string(100000, 'z') + "\x07" "b\r\n";
    filter.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out);
    EXPECT_EQ(out, "a\nb\n");
}

}  // namespace
