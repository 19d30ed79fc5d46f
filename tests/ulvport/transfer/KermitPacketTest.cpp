// Kermit packets, data fields and the Send-Init, against what gkermit and
// C-Kermit put on the line.
#include <gtest/gtest.h>

#include "ulvport/core/transfer/KermitAttributes.h"
#include "ulvport/core/transfer/KermitCoding.h"
#include "ulvport/core/transfer/KermitPacket.h"
#include "ulvport/core/transfer/KermitParams.h"

using namespace ulvport::kermit;

namespace {

// The Send-Init packets of gkermit 2.01 and C-Kermit 10.0 (`-s file`).
const std::string kGkermitInit = "\x01" "9 S~' @-#Y3~*!J*0+++J\"U1@O\r";
const std::string kCkermitInit = "\x01" "9 S~/ @-#Y3~^>J)0___N\"U1@G\r";

std::vector<Packet> ReadAll(const std::string& line, int checkType = 1, size_t slice = 1)
{
    PacketReader reader;
    reader.SetCheckType(checkType);
    std::vector<Packet> packets;
    for (size_t i = 0; i < line.size(); i += slice)
        for (size_t j = i; j < std::min(line.size(), i + slice); ++j)
            if (reader.Feed(static_cast<uint8_t>(line[j])) == PacketReader::Result::Packet)
                packets.push_back(reader.Last());
    return packets;
}

} // namespace

TEST(KermitPacket, ReadsThePeersSendInits)
{
    struct Peer { const std::string& line; unsigned window; unsigned longLength; unsigned capabilities; };
    for (const Peer& peer : {Peer{kGkermitInit, 1, 4000, kCapLongPackets | kCapAttributes},
                             Peer{kCkermitInit, 30, 3999, kCapLongPackets | kCapWindows | kCapAttributes}}) {
        std::vector<Packet> packets = ReadAll(peer.line);
        ASSERT_EQ(packets.size(), 1u);
        EXPECT_EQ(packets[0].type, 'S');
        EXPECT_EQ(packets[0].seq, 0);
        InitParams init = ReadInit(packets[0].data);
        EXPECT_EQ(init.maxLength, 94u);
        EXPECT_EQ(init.eol, '\r');
        EXPECT_EQ(init.qctl, '#');
        EXPECT_EQ(init.qbin, 'Y');
        EXPECT_EQ(init.checkType, 3);
        EXPECT_EQ(init.rept, '~');
        EXPECT_EQ(init.window, peer.window);
        EXPECT_EQ(init.maxLongLength, peer.longLength);
        EXPECT_EQ(init.capabilities & (kCapLongPackets | kCapWindows | kCapAttributes), peer.capabilities);
        EXPECT_TRUE(init.whatAmISent);
    }
}

TEST(KermitPacket, WrittenPacketsReadBackWholeAndByteByByte)
{
    std::string longData(3000, 'a');
    for (size_t i = 0; i < longData.size(); ++i)
        longData[i] = static_cast<char>(' ' + i % 90);
    std::string line;
    std::vector<Packet> written = {{0, 'S', "~' @-#Y3~*!J*"}, {5, 'D', "hello"}, {63, 'D', longData},
                                   {1, 'D', std::string(91, 'x')}, {2, 'Z', ""}};
    for (int check : {1, 2, 3}) {
        line.clear();
        for (const Packet& packet : written)
            line += "noise\r\n" + WritePacket(packet, check);
        for (size_t slice : {size_t{1}, size_t{7}, line.size()}) {
            std::vector<Packet> read = ReadAll(line, check, slice);
            ASSERT_EQ(read.size(), written.size()) << check;
            for (size_t i = 0; i < read.size(); ++i) {
                EXPECT_EQ(read[i].seq, written[i].seq);
                EXPECT_EQ(read[i].type, written[i].type);
                EXPECT_EQ(read[i].data, written[i].data) << check << " " << i;
            }
        }
    }
    // The 3000-character field needs a long packet: LEN is blank.
    EXPECT_EQ(WritePacket({0, 'D', longData}, 3)[1], ' ');
    EXPECT_EQ(WritePacket({0, 'D', std::string(89, 'x')}, 3)[1], ToChar(94));
}

TEST(KermitPacket, DamagedPacketsAreRefused)
{
    std::string good = WritePacket({3, 'D', std::string(2000, 'q') + "tail"}, 3);
    for (size_t at : {1u, 2u, 3u, 5u, 6u, 100u, 2005u}) {
        std::string bad = good;
        bad[at] ^= 0x04;
        EXPECT_TRUE(ReadAll(bad, 3).empty()) << at;
    }
    // A packet cut short by a new mark gives way to it.
    std::string cut = good.substr(0, 50) + WritePacket({4, 'Z', ""}, 3);
    std::vector<Packet> read = ReadAll(cut, 3);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].type, 'Z');
}

TEST(KermitPacket, RepeatedSendInitIsReadWithItsOwnCheck)
{
    // The Send-Init keeps its one-character check after the CRC was agreed.
    EXPECT_EQ(ReadAll(kGkermitInit, 3).size(), 1u);
}

TEST(KermitCoding, EveryByteSurvivesEachPrefixing)
{
    std::string all;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
    all += std::string(200, '\0') + std::string(5, '~') + std::string(2, '#') + "&&&";
    struct Case { const char* label; char qbin; char rept; bool minimal; };
    for (const Case& c : {Case{"plain", 0, 0, false}, Case{"8th bit", '&', 0, false}, Case{"repeats", 0, '~', false},
                          Case{"all", '&', '~', false}, Case{"minimal", 0, '~', true}, Case{"minimal 7-bit", '&', '~', true}}) {
        Prefixing p;
        p.qbin = c.qbin;
        p.rept = c.rept;
        if (c.minimal)
            p.prefixed = Prefixing::LineUnsafeOnly(true);
        std::string decoded;
        const auto* bytes = reinterpret_cast<const uint8_t*>(all.data());
        size_t done = 0;
        while (done < all.size()) {
            std::string field;
            size_t used = EncodeData(p, bytes + done, all.size() - done, 90, field);
            ASSERT_GT(used, 0u) << c.label;
            ASSERT_LE(field.size(), 90u) << c.label;
            for (char ch : field) {
                auto u = static_cast<uint8_t>(ch);
                if (c.qbin) {
                    EXPECT_LT(u, 0x80) << c.label;  // a 7-bit line carries it
                }
                // Never a packet mark, an end of line or a NUL.
                for (uint8_t banned : {0x01, 0x0D, 0x00})
                    EXPECT_NE(c.minimal ? u : (u & 0x7F), banned) << c.label;
                if (!c.minimal) {
                    EXPECT_FALSE((u & 0x7F) < 0x20 || (u & 0x7F) == 0x7F) << c.label;
                }
            }
            ASSERT_TRUE(DecodeData(p, field, decoded)) << c.label;
            done += used;
        }
        EXPECT_TRUE(decoded == all) << c.label;
    }
}

TEST(KermitCoding, RepeatCountsShortenRuns)
{
    Prefixing p;
    p.rept = '~';
    std::string run(94, 'z');
    std::string field;
    EXPECT_EQ(EncodeData(p, reinterpret_cast<const uint8_t*>(run.data()), run.size(), 90, field), 94u);
    EXPECT_EQ(field, "~~z");
    std::string bad = "abc#";  // a prefix with nothing after it
    std::string out;
    EXPECT_FALSE(DecodeData(p, bad, out));
}

TEST(KermitParams, AgreementFollowsTheWeakerSide)
{
    InitParams ours;
    ours.window = 31;
    ours.maxLongLength = 9024;
    InitParams gk = ReadInit(ReadAll(kGkermitInit)[0].data);
    Agreed withGk = Agree(ours, gk);
    EXPECT_EQ(withGk.window, 1u);
    EXPECT_EQ(withGk.sendLength, 4000u);
    EXPECT_EQ(withGk.checkType, 3);
    EXPECT_TRUE(withGk.attributes);
    EXPECT_EQ(withGk.sending.rept, '~');
    EXPECT_EQ(withGk.sending.qbin, 0);  // both sides 'Y': nobody asked for it
    InitParams ck = ReadInit(ReadAll(kCkermitInit)[0].data);
    EXPECT_EQ(Agree(ours, ck).window, 30u);

    // A 7-bit line asks for 8th-bit prefixing; a peer that can ("Y") agrees.
    InitParams sevenBit = ours;
    sevenBit.qbin = '&';
    EXPECT_EQ(Agree(sevenBit, ck).sending.qbin, '&');
    InitParams refuses = ck;
    refuses.qbin = 'N';
    EXPECT_EQ(Agree(sevenBit, refuses).sending.qbin, 0);
    // An old peer (no long packets, windows or WHATAMI) gets the basics and
    // every control character prefixed.
    InitParams old = ReadInit("~* @-#N1");
    Agreed withOld = Agree(ours, old);
    EXPECT_EQ(withOld.sendLength, 94u);
    EXPECT_EQ(withOld.window, 1u);
    EXPECT_EQ(withOld.checkType, 1);
    EXPECT_EQ(withOld.sending.rept, 0);
    EXPECT_TRUE(withOld.sending.prefixed[0x1B]);
    EXPECT_FALSE(Agree(ours, ck).sending.prefixed[0x1B]);
    EXPECT_FALSE(Agree(ours, ck).sending.prefixed[0x11]);
    EXPECT_TRUE(Agree(ours, ck, /*flowControl=*/true).sending.prefixed[0x11]);
    EXPECT_TRUE(Agree(ours, ck).sending.prefixed[0x0D]);
    EXPECT_TRUE(Agree(ours, ck).sending.prefixed[0x00]);
}

TEST(KermitParams, OurInitReadsBack)
{
    InitParams ours;
    ours.window = 17;
    ours.maxLongLength = 9024;
    ours.qbin = '&';
    InitParams back = ReadInit(WriteInit(ours));
    EXPECT_EQ(back.window, 17u);
    EXPECT_EQ(back.maxLongLength, 9024u);
    EXPECT_EQ(back.qbin, '&');
    EXPECT_EQ(back.checkType, 3);
    EXPECT_EQ(back.capabilities & 0x0E, kCapLongPackets | kCapWindows | kCapAttributes);
    EXPECT_TRUE(back.whatAmISent);
}

TEST(KermitAttributes, SizeDateAndType)
{
    FileAttributes sent{123456789012, 1700000000, false};
    FileAttributes back = ReadAttributes(WriteAttributes(sent));
    EXPECT_EQ(back.size, sent.size);
    EXPECT_EQ(back.modified, sent.modified);
    EXPECT_FALSE(back.text);
    // As C-Kermit writes them: type text, length, date.
    FileAttributes text = ReadAttributes("\"#AMJ1%12345#120231114 22:13:20");
    EXPECT_TRUE(text.text);
    EXPECT_EQ(text.size, 12345);
    EXPECT_EQ(text.modified, 1700000000);
    // Damaged lists keep what came before the damage.
    EXPECT_EQ(ReadAttributes("1%12345#~20").size, 12345);
    EXPECT_EQ(ReadAttributes("1$12x4").size, -1);
}
