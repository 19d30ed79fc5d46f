// Spotting a ZMODEM sender's first header in the terminal's input: the start
// is taken only on a complete ZRQINIT with a good CRC, wherever the reads
// split it; every other byte reaches the screen once, in order.
#include <gtest/gtest.h>

#include <vector>

#include "ulvport/core/transfer/ZmodemStartDetector.h"
#include "ulvport/core/transfer/ZmodemWire.h"

using namespace ulvport::zmodem;

namespace {

std::string HexHeader(uint8_t type, uint8_t zf0 = 0, uint8_t zf3 = 0)
{
    std::string out;
    FrameEncoder().AppendHexHeader(out, Header::WithFlags(type, zf0, 0, 0, zf3));
    return out;
}

// Some senders write the digits in capitals.
std::string UppercaseDigits(std::string header)
{
    for (char& c : header)
        if (c >= 'a' && c <= 'f')
            c = static_cast<char>(c - 'a' + 'A');
    return header;
}

// What lrzsz's sz puts on the line after the shell's echo.
const std::string kZrqinit = HexHeader(ZRQINIT);
const std::string kZrqinitDigits = "B00000000000000";

struct Outcome {
    std::string shown;      // screen bytes, with what was still held released at the end
    bool found = false;
    std::string header;     // held back when found
    std::string afterZdle;
    std::string rest;       // input after the header, the caller's to route
    bool heldAtEnd = false;
};

// Feeds `input` cut into reads of the given sizes (the last read takes the rest).
Outcome Scanned(const std::string& input, const std::vector<size_t>& reads)
{
    ZmodemStartDetector detector;
    Outcome out;
    size_t at = 0;
    for (size_t read = 0; at < input.size(); ++read) {
        size_t size = read < reads.size() ? std::min(reads[read], input.size() - at) : input.size() - at;
        const auto* data = reinterpret_cast<const uint8_t*>(input.data() + at);
        at += size;
        if (out.found) {
            out.rest.append(reinterpret_cast<const char*>(data), size);
            continue;
        }
        ZmodemStartDetector::Scan scan = detector.Feed(data, size);
        out.shown += scan.show;
        if (scan.headerFound) {
            out.found = true;
            out.header = scan.header;
            out.afterZdle = scan.headerAfterZdle;
            out.rest.append(reinterpret_cast<const char*>(data) + scan.used, size - scan.used);
        } else {
            EXPECT_EQ(scan.used, size);
        }
    }
    out.heldAtEnd = detector.Holding();
    out.shown += detector.Release();
    return out;
}

std::vector<size_t> ByteByByte(size_t count) { return std::vector<size_t>(count, 1); }

} // namespace

TEST(ZmodemStartDetector, TheTestHeaderIsTheOneSzSends)
{
    EXPECT_EQ(kZrqinit, std::string("**\x18" "B00000000000000\r\x8a\x11"));
}

struct DetectCase {
    const char* label;
    std::string input;
    bool found;
    std::string shownWhole;  // shown when the input comes in one read
};

const DetectCase kCases[] = {
    {"plain text", "ls -l\r\ntotal 0\r\n$ ", false, "ls -l\r\ntotal 0\r\n$ "},
    {"sz after the shell's echo", "sz a.txt\r\n\x1b[?2004l\rrz\r" + kZrqinit + HexHeader(ZFILE), true,
     "sz a.txt\r\n\x1b[?2004l\rrz\r"},
    {"header inside a line of text", "before " + kZrqinit + " after", true, "before "},
    {"uppercase digits", UppercaseDigits(HexHeader(ZRQINIT, 0, 0x5a)), true, ""},
    {"a run of pads", "x****\x18" "B00000000000000\r\n", true, "x**"},
    {"the false start in text", "grep '**\x18" "B00' file: no match\r\n", false,
     "grep '**\x18" "B00' file: no match\r\n"},
    {"a bad CRC", "**\x18" "B00000000000001\r\n", false, "**\x18" "B00000000000001\r\n"},
    {"a good CRC on another frame type", HexHeader(ZRINIT, 0x23) + "$ ", false, HexHeader(ZRINIT, 0x23) + "$ "},
    {"one pad only", "*\x18" "B00000000000000\r\n", false, "*\x18" "B00000000000000\r\n"},
    {"a binary header", std::string("**\x18" "A\x00\x00\x00\x00\x00\x00\x00", 11), false,
     std::string("**\x18" "A\x00\x00\x00\x00\x00\x00\x00", 11)},
    {"a false start right before the real one", "**\x18" "B00**" + kZrqinit, true, "**\x18" "B00**"},
    {"a false start broken by a pad", "**\x18" "B0**\x18" "B00000000000000", true, "**\x18" "B0"},
    {"flags in the header", HexHeader(ZRQINIT, 0, 7), true, ""},
};

TEST(ZmodemStartDetector, FindsOnlyACompleteValidZrqinitWhereverTheReadsSplitIt)
{
    for (const DetectCase& c : kCases) {
        SCOPED_TRACE(c.label);
        const Outcome whole = Scanned(c.input, {});
        EXPECT_EQ(whole.found, c.found);
        EXPECT_EQ(whole.shown, c.shownWhole);
        EXPECT_FALSE(whole.heldAtEnd && !c.found && c.input.back() == '\n') << "a line end ends every false start";
        // Split at every point, and byte by byte: the same decision, and no
        // byte lost, doubled or moved.
        std::vector<std::vector<size_t>> splits{ByteByByte(c.input.size())};
        for (size_t cut = 1; cut < c.input.size(); ++cut)
            splits.push_back({cut});
        for (const std::vector<size_t>& reads : splits) {
            SCOPED_TRACE(reads.size() == 1 ? "cut at " + std::to_string(reads[0]) : std::string("byte by byte"));
            const Outcome split = Scanned(c.input, reads);
            EXPECT_EQ(split.found, c.found);
            EXPECT_EQ(split.shown + split.header + split.rest, c.input);
            if (c.found) {
                EXPECT_EQ(split.afterZdle, whole.afterZdle);
                EXPECT_EQ(split.rest, whole.rest);
            }
        }
        if (c.found) {
            EXPECT_EQ(whole.afterZdle.substr(0, 1), "B");
            EXPECT_EQ(whole.afterZdle.size(), 15u);
            EXPECT_EQ(whole.shown + whole.header + whole.rest, c.input);
        }
    }
}

TEST(ZmodemStartDetector, TheReceiverGetsTheHeaderAfterItsZdleAndTheRestOfTheRead)
{
    const Outcome out = Scanned("rz\r" + kZrqinit + "**", {});
    ASSERT_TRUE(out.found);
    EXPECT_EQ(out.header, "**\x18" + kZrqinitDigits);
    EXPECT_EQ(out.afterZdle, kZrqinitDigits);
    EXPECT_EQ(out.rest, "\r\x8a\x11**");
}

TEST(ZmodemStartDetector, PadsShowAtTheEndOfARead)
{
    ZmodemStartDetector detector;
    const uint8_t star = '*';
    ZmodemStartDetector::Scan typed = detector.Feed(&star, 1);
    EXPECT_EQ(typed.show, "*") << "a typed star echoes at once";
    EXPECT_FALSE(detector.Holding());
    // The watch still counts it: the header may go on in the next read.
    const std::string rest = "*\x18" + kZrqinitDigits;
    ZmodemStartDetector::Scan next = detector.Feed(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
    EXPECT_EQ(next.show, "");
    EXPECT_TRUE(next.headerFound);
    EXPECT_EQ(next.header, rest) << "the pad of this read is held with the rest";
    EXPECT_EQ(next.headerAfterZdle, kZrqinitDigits);
}

TEST(ZmodemStartDetector, AnUnfinishedHeaderIsHeldUntilReleased)
{
    ZmodemStartDetector detector;
    const std::string input = "abc**\x18" "B0000";
    ZmodemStartDetector::Scan scan = detector.Feed(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    EXPECT_EQ(scan.show, "abc");
    EXPECT_FALSE(scan.headerFound);
    EXPECT_TRUE(detector.Holding());
    EXPECT_EQ(detector.Release(), "**\x18" "B0000");
    EXPECT_FALSE(detector.Holding());
    // After a release the watch starts over: these digits begin nothing.
    const std::string more = "0000000000";
    scan = detector.Feed(reinterpret_cast<const uint8_t*>(more.data()), more.size());
    EXPECT_EQ(scan.show, more);
    EXPECT_FALSE(scan.headerFound);
}
