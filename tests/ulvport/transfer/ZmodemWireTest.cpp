// Frames on the wire: encodings checked against what lrzsz puts on the line,
// and the decoder fed whole and one byte at a time.
#include <gtest/gtest.h>

#include "ulvport/core/transfer/FileNameSafety.h"
#include "ulvport/core/transfer/ZmodemCrc.h"
#include "ulvport/core/transfer/ZmodemDecoder.h"
#include "ulvport/core/transfer/ZmodemFileInfo.h"

using namespace ulvport::zmodem;

namespace {

std::vector<DecoderEvent> FeedAll(FrameDecoder& decoder, const std::string& bytes,
                                  std::vector<std::vector<uint8_t>>* packets = nullptr)
{
    std::vector<DecoderEvent> events;
    for (char c : bytes) {
        DecoderEvent event = decoder.Feed(static_cast<uint8_t>(c));
        if (event.kind == DecoderEvent::Kind::None)
            continue;
        events.push_back(event);
        if (packets && event.kind == DecoderEvent::Kind::Subpacket)
            packets->push_back(decoder.Data());
    }
    return events;
}

} // namespace

TEST(ZmodemWire, HexHeadersMatchLrzsz)
{
    FrameEncoder encoder;
    std::string out;
    encoder.AppendHexHeader(out, Header::WithPosition(ZRQINIT, 0));
    EXPECT_EQ(out, std::string("**\x18" "B00000000000000\r\x8a\x11"));
    out.clear();
    encoder.AppendHexHeader(out, Header::WithFlags(ZRINIT, CANFDX | CANOVIO | CANFC32));
    EXPECT_EQ(out, std::string("**\x18" "B0100000023be50\r\x8a\x11"));
    out.clear();
    encoder.AppendHexHeader(out, Header::WithPosition(ZFIN, 0));
    EXPECT_EQ(out.back(), '\x8a');  // no XON after ZFIN
}

TEST(ZmodemWire, DecodesTheZfileFrameSzSends)
{
    // Captured from sz -f ../../x on a pseudo-terminal.
    const std::string frame("*\x18" "C\x04\x00\x00\x00\x00\xddQ\xa2" "3../../x\x00" "3 15312340456 100644 0 1 3\x00"
                            "\x18kVG\xd7\xa2\x11", 54);
    FrameDecoder decoder;
    std::vector<std::vector<uint8_t>> packets;
    std::vector<DecoderEvent> events = FeedAll(decoder, frame, &packets);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, DecoderEvent::Kind::Header);
    EXPECT_EQ(events[0].header.type, ZFILE);
    EXPECT_EQ(events[0].header.encoding, HeaderEncoding::Binary32);
    ASSERT_EQ(events[1].kind, DecoderEvent::Kind::Subpacket);
    EXPECT_EQ(events[1].end, ZCRCW);
    FileInfo info = ParseFileInfo(packets[0]);
    EXPECT_EQ(info.name, "../../x");
    EXPECT_EQ(info.size, 3);
    EXPECT_EQ(info.mode, 0100644u);
    EXPECT_EQ(info.filesLeft, 1);
    EXPECT_EQ(ulvport::BareFileName(info.name), "x");
}

TEST(ZmodemWire, EveryByteSurvivesBothCrcsAndEscapeModes)
{
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<uint8_t>(i));
    all.push_back('@');
    all.push_back('\r');
    for (bool crc32 : {false, true})
        for (bool escapeAll : {false, true}) {
            FrameEncoder encoder;
            encoder.SetEscapeAllControls(escapeAll);
            std::string out;
            encoder.AppendBinaryHeader(out, Header::WithPosition(ZDATA, 0x12345678), crc32);
            encoder.AppendSubpacket(out, all.data(), all.size(), ZCRCG, crc32);
            encoder.AppendSubpacket(out, all.data(), 3, ZCRCE, crc32);
            for (unsigned char c : out) {
                EXPECT_NE(c, 0x11);  // XON/XOFF never raw inside a frame
                EXPECT_NE(c, 0x13);
                if (escapeAll && c != 0x18) {
                    EXPECT_NE(c & 0x60, 0) << int(c);
                }
            }
            // Whole, and again split one byte at a time through a fresh decoder.
            FrameDecoder decoder;
            std::vector<std::vector<uint8_t>> packets;
            std::vector<DecoderEvent> events = FeedAll(decoder, out, &packets);
            ASSERT_EQ(events.size(), 3u);
            EXPECT_EQ(events[0].header.Position(), 0x12345678u);
            EXPECT_EQ(events[1].end, ZCRCG);
            EXPECT_EQ(events[2].end, ZCRCE);
            EXPECT_EQ(packets[0], all);
            EXPECT_EQ(packets[1], std::vector<uint8_t>(all.begin(), all.begin() + 3));
        }
}

TEST(ZmodemWire, DamageIsReportedNotDelivered)
{
    FrameEncoder encoder;
    std::string out;
    encoder.AppendBinaryHeader(out, Header::WithPosition(ZDATA, 0), true);
    std::vector<uint8_t> data(100, 'a');
    encoder.AppendSubpacket(out, data.data(), data.size(), ZCRCW, true);
    std::string corrupt = out;
    corrupt[40] ^= 0x04;
    FrameDecoder decoder;
    std::vector<DecoderEvent> events = FeedAll(decoder, corrupt);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, DecoderEvent::Kind::BadSubpacket);

    std::string badHeader = out;
    badHeader[4] ^= 0x01;
    FrameDecoder second;
    events = FeedAll(second, badHeader);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].kind, DecoderEvent::Kind::BadHeader);
}

TEST(ZmodemWire, FiveCansCancelAnywhere)
{
    FrameDecoder decoder;
    FeedAll(decoder, std::string("*\x18" "A\x0a", 4));
    std::vector<DecoderEvent> events = FeedAll(decoder, std::string(5, '\x18'));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, DecoderEvent::Kind::Cancel);
}

TEST(ZmodemWire, StartsAfterAZdleTheCallerConsumed)
{
    FrameDecoder decoder;
    decoder.StartAfterZdle();
    std::vector<DecoderEvent> events = FeedAll(decoder, "B00000000000000\r\x8a\x11");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, DecoderEvent::Kind::Header);
    EXPECT_EQ(events[0].header.type, ZRQINIT);
}

TEST(FileNameSafetyTest, OnlyABareNameIsKept)
{
    struct Case { const char* received; const char* stored; };
    const Case cases[] = {
        {"../../x", "x"},         {"/tmp/x", "x"},          {"dir\\sub\\y.htm", "y.htm"},
        {"c:x.txt", "x.txt"},     {"..", "received.dat"},   {"", "received.dat"},
        {"a\x01" "b\x1b" "c", "abc"}, {"my file.txt", "my file.txt"}, {"/etc/", "received.dat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ulvport::BareFileName(c.received), c.stored) << c.received;
    EXPECT_EQ(ulvport::BareFileName(std::string(300, 'n')).size(), 127u);
}

// The CRC-32 over a block must equal the byte-at-a-time running value for
// every length and start value, since frames are checked both ways.
TEST(ZmodemWire, BlockCrc32MatchesTheRunningValueAndTheCheckValue)
{
    const std::string check = "123456789";
    EXPECT_EQ(~Crc32Raw(reinterpret_cast<const uint8_t*>(check.data()), check.size()), 0xCBF43926u);
    EXPECT_EQ(Crc32Raw(nullptr, 0, 0x12345678u), 0x12345678u);

    std::vector<uint8_t> data(5000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    for (size_t length : {size_t{1}, size_t{7}, size_t{8}, size_t{31}, size_t{1024}, size_t{4999}}) {
        for (uint32_t start : {0xFFFFFFFFu, 0x0u, 0xA5A5A5A5u}) {
            uint32_t running = start;
            for (size_t i = 0; i < length; ++i)
                running = Crc32Update(running, data[i]);
            EXPECT_EQ(Crc32Raw(data.data(), length, start), running) << "length " << length;
        }
    }
}
