// B+ packets byte for byte against examples worked from the protocol's
// description: check values, quoting, the ENQ answer, the transport
// parameters and their negotiation, the file information packet, and the
// frame reader whole and a byte at a time.
#include <gtest/gtest.h>

#include "ulvport/core/transfer/BPlusFileInfo.h"
#include "ulvport/core/transfer/BPlusFrame.h"
#include "ulvport/core/transfer/BPlusTerminal.h"

using namespace ulvport::bplus;

namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(v);
    return out;
}

std::vector<FrameEvent> ReadAll(const std::string& wire, CheckMethod check)
{
    FrameReader reader;
    reader.SetCheck(check);
    std::vector<FrameEvent> events;
    for (char c : wire) {
        FrameEvent event = reader.Feed(static_cast<uint8_t>(c));
        if (event.kind != FrameEvent::None)
            events.push_back(event);
    }
    return events;
}

} // namespace

// The packet "TDAS.C" numbered 7: a download of AS.C as ASCII.
TEST(BPlusWire, TheDownloadPacketWithEitherCheckValue)
{
    const std::string head = Bytes({0x10, 0x42, 0x37, 0x54, 0x44, 0x41, 0x53, 0x2E, 0x43, 0x03});
    QuoteSet quoting;
    EXPECT_EQ(EncodePacket(7, "TDAS.C", CheckMethod::Checksum, quoting), head + Bytes({0x2A}));
    EXPECT_EQ(EncodePacket(7, "TDAS.C", CheckMethod::Crc16, quoting), head + Bytes({0x57, 0xFF}));
}

TEST(BPlusWire, QuotedBytesAndTheirStandIns)
{
    struct Case {
        int byte;
        int standIn;
    };
    for (Case c : {Case{0x03, 0x43}, Case{0x10, 0x50}, Case{0x00, 0x40}, Case{0x1F, 0x5F}, Case{0x93, 0x73},
                   Case{0x80, 0x60}, Case{0x9F, 0x7F}}) {
        EXPECT_EQ(QuotedForm(static_cast<uint8_t>(c.byte)), c.standIn) << c.byte;
        EXPECT_EQ(UnquotedForm(static_cast<uint8_t>(c.standIn)), c.byte) << c.byte;
    }
    // Quoted on the way out when asked, and a check value that needs it is quoted too.
    QuoteSet quoting = QuoteSet::FromMask({0x14, 0x00, 0xD4, 0x00, 0x00, 0x00, 0x50, 0x00});
    std::string wire = EncodePacket(1, Bytes({'N', 0x93, 0x10, 0x41}), CheckMethod::Checksum, quoting);
    EXPECT_EQ(wire.substr(0, 9), Bytes({0x10, 0x42, 0x31, 'N', 0x10, 0x73, 0x10, 0x50, 0x41}));
}

TEST(BPlusWire, TheQuoteMaskNamesItsBytes)
{
    // The mask a B+ host offers: ETX, ENQ, DLE, XON, XOFF, NAK, RS and the high XON/XOFF.
    QuoteSet set = QuoteSet::FromMask({0x14, 0x00, 0xD4, 0x02, 0x00, 0x00, 0x50, 0x00});
    std::vector<int> quoted;
    for (int b = 0; b < 256; ++b)
        if (set.Quotes(static_cast<uint8_t>(b)))
            quoted.push_back(b);
    EXPECT_EQ(quoted, (std::vector<int>{0x03, 0x05, 0x10, 0x11, 0x13, 0x15, 0x1E, 0x91, 0x93}));
    EXPECT_EQ(set.Mask(), (std::array<uint8_t, 8>{0x14, 0x00, 0xD4, 0x02, 0x00, 0x00, 0x50, 0x00}));
    // An empty mask still keeps the framing bytes quoted.
    EXPECT_TRUE(QuoteSet::FromMask({}).Quotes(0x10));
    EXPECT_FALSE(QuoteSet::FromMask({}).Quotes(0x0D));
}

TEST(BPlusWire, OurParameterPacketTravelsFullyQuotedWithTheChecksum)
{
    std::string packet = "+" + TerminalOptions::DefaultOffer().Encode();
    std::string expected = Bytes({0x10, 0x42, 0x31, 0x2B, 0x10, 0x43, 0x10, 0x43, 0x10, 0x48, 0x10, 0x41, 0x10,
                                  0x41, 0x10, 0x40, 0x10, 0x54, 0x10, 0x40, 0xD4, 0x10, 0x40, 0x10, 0x40, 0x10,
                                  0x40, 0x50, 0x10, 0x40, 0x10, 0x40, 0x10, 0x40, 0x10, 0x41, 0x03, 0xFC});
    EXPECT_EQ(EncodePacket(1, packet, CheckMethod::Checksum, QuoteSet::Everything()), expected);
}

TEST(BPlusWire, ParametersDecodeWithDefaultsForMissingFields)
{
    TransportParameters classicPlus = TransportParameters::Decode(Bytes({1, 1, 8, 1}));
    EXPECT_EQ(classicPlus.windowSend, 1);
    EXPECT_EQ(classicPlus.blockSize, 8);
    EXPECT_EQ(classicPlus.checkMethod, 1);
    EXPECT_EQ(classicPlus.fileInfo, 0);
    TransportParameters full = TerminalOptions::DefaultOffer();
    std::string encoded = full.Encode() + "extra";
    TransportParameters back = TransportParameters::Decode(encoded);
    EXPECT_EQ(back.Encode(), full.Encode());
}

TEST(BPlusWire, NegotiationTakesTheLesserOfEachAndCrossesTheWindows)
{
    TransportParameters ours = TerminalOptions::DefaultOffer();  // WS 3, WR 3, 1024, CRC, file info
    TransportParameters theirs;
    theirs.windowSend = 2;
    theirs.windowReceive = 1;
    theirs.blockSize = 16;
    theirs.checkMethod = 3;  // CRC-32 offered: we take CRC-16
    theirs.quoteMask = {0x00, 0x00, 0x00, 0x02, 0, 0, 0, 0};  // RS
    SessionParameters agreed = Negotiate(ours, theirs);
    EXPECT_EQ(agreed.sendWindow, 2u) << "we send ahead as far as they receive";
    EXPECT_EQ(agreed.blockSize, 1024u);
    EXPECT_EQ(agreed.check, CheckMethod::Crc16);
    EXPECT_TRUE(agreed.quoting.Quotes(0x1E));
    EXPECT_TRUE(agreed.quoting.Quotes(0x91));
    EXPECT_FALSE(agreed.fileInfo);
    // A classic peer's empty block size means 512; checksum only.
    SessionParameters classic = Negotiate(ours, TransportParameters::Decode(""));
    EXPECT_EQ(classic.blockSize, 512u);
    EXPECT_EQ(classic.check, CheckMethod::Checksum);
    EXPECT_EQ(classic.sendWindow, 1u);
}

TEST(BPlusWire, FileInformationAsTheDescriptionShowsIt)
{
    std::string packet = "TI" + Bytes({'A', 0}) + "55387 300 19880422 52480 0 0 " + Bytes({9}) + "BPLUS.DOC";
    std::optional<FileInfo> info = DecodeFileInfo(packet);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->length, 55387);
    EXPECT_EQ(info->name, "BPLUS.DOC");
    EXPECT_EQ(info->modified, 577670400 + 52480);  // 1988-04-22 14:34:40
    FileInfo ours{1234, 1000000000, "my file.txt"};
    std::optional<FileInfo> back = DecodeFileInfo(EncodeFileInfo(ours));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->length, 1234);
    EXPECT_EQ(back->modified, 1000000000);
    EXPECT_EQ(back->name, "my file.txt");
    EXPECT_FALSE(DecodeFileInfo("TIB"));
    EXPECT_FALSE(DecodeFileInfo("TI" + Bytes({'B', 0}) + "99999999999999999999999 0"));
}

TEST(BPlusWire, ReaderSeesPacketsAndControlSequences)
{
    QuoteSet quoting = QuoteSet::Everything();
    std::string wire = "junk" + EncodePacket(3, Bytes({'N', 0, 0x10, 0x93, 'x'}), CheckMethod::Crc16, quoting) +
                       Bytes({0x10, '4', 0x15, 0x05, 0x10, ';', 0x10, '+', '+', 0x10, '0', 0x10, 0x10, 0x10, 0x10});
    std::vector<FrameEvent> events = ReadAll(wire, CheckMethod::Crc16);
    ASSERT_EQ(events.size(), 7u);
    EXPECT_EQ(events[0].kind, FrameEvent::Packet);
    EXPECT_EQ(events[0].seq, 3);
    EXPECT_EQ(events[0].packet, Bytes({'N', 0, 0x10, 0x93, 'x'}));
    EXPECT_EQ(events[1].kind, FrameEvent::Ack);
    EXPECT_EQ(events[1].seq, 4);
    EXPECT_EQ(events[2].kind, FrameEvent::Nak);
    EXPECT_EQ(events[3].kind, FrameEvent::Enquiry);
    EXPECT_EQ(events[4].kind, FrameEvent::Wait);
    EXPECT_EQ(events[5].kind, FrameEvent::PlusAnswer);
    EXPECT_EQ(events[5].plusCount, 2);
    EXPECT_EQ(events[6].kind, FrameEvent::PanicAbort);
}

TEST(BPlusWire, ADamagedPacketIsBadEvenWhereOnlyTheCheckTells)
{
    QuoteSet quoting;
    std::string wire = EncodePacket(5, "Nhello", CheckMethod::Checksum, quoting);
    for (size_t at = 3; at < wire.size(); ++at) {
        std::string damaged = wire;
        damaged[at] = static_cast<char>(damaged[at] ^ 0x01);
        std::vector<FrameEvent> events = ReadAll(damaged + Bytes({0x10, 'B', '1', 'N', 0x03, 0}), CheckMethod::Checksum);
        for (const FrameEvent& e : events)
            EXPECT_FALSE(e.kind == FrameEvent::Packet && e.seq == 5) << "damage at " << at;
    }
    // A packet that never ends is cut off, not stored for ever.
    std::string endless = Bytes({0x10, 'B', '1'}) + std::string(10000, 'x');
    std::vector<FrameEvent> events = ReadAll(endless, CheckMethod::Checksum);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events[0].kind, FrameEvent::BadPacket);
}
