// The Kermit receiver and sender against scripted packets: hostile names,
// sizes that do not match, text lines, the peer's error packet, repeated
// packets, and the goodbye that is never repeated unasked.
#include <gtest/gtest.h>

#include "MemoryFileStore.h"
#include "ulvport/core/transfer/KermitAttributes.h"
#include "ulvport/core/transfer/KermitReceiver.h"
#include "ulvport/core/transfer/KermitSender.h"

using namespace ulvport;
using namespace ulvport::kermit;

namespace {

// A sender's Send-Init as C-Kermit writes it (CRC, long packets, a window of
// 30, attributes).
const std::string kPeerInit = "~/ @-#Y3~^>J)0___N\"U1@";

// The packets in `line`, whichever check they carry (the answer to a
// Send-Init has the one-character check).
std::vector<Packet> PacketsIn(const std::string& line)
{
    std::vector<Packet> packets;
    PacketReader crc, single;
    crc.SetCheckType(3);
    for (char c : line) {
        bool byCrc = crc.Feed(static_cast<uint8_t>(c)) == PacketReader::Result::Packet;
        bool bySingle = single.Feed(static_cast<uint8_t>(c)) == PacketReader::Result::Packet;
        if (byCrc)
            packets.push_back(crc.Last());
        else if (bySingle)
            packets.push_back(single.Last());
    }
    return packets;
}

class ScriptedReceiver {
public:
    explicit ScriptedReceiver(ReceiverOptions options = {}) : receiver(store, options, 0)
    {
        Feed(WritePacket({0, 'S', kPeerInit}, 1));
    }
    // Feeds packets with the agreed check; returns what the receiver answered.
    std::vector<Packet> Feed(const std::string& line)
    {
        receiver.Receive(reinterpret_cast<const uint8_t*>(line.data()), line.size(), now);
        return PacketsIn(receiver.TakeOutput(65536, now));
    }
    std::vector<Packet> Send(int seq, char type, const std::string& data) { return Feed(WritePacket({seq, type, data}, 3)); }
    // A whole file: name, attributes, data, end; returns every answer.
    std::vector<Packet> File(int& seq, const std::string& name, const std::string& content, int64_t announced)
    {
        std::vector<Packet> answers = Send(seq++, 'F', name);
        FileAttributes attributes;
        attributes.size = announced;
        auto add = [&answers](const std::vector<Packet>& more) { answers.insert(answers.end(), more.begin(), more.end()); };
        add(Send(seq++, 'A', WriteAttributes(attributes)));
        std::string field;
        EncodeData(Prefixing{}, reinterpret_cast<const uint8_t*>(content.data()), content.size(), 9000, field);
        if (!content.empty())
            add(Send(seq++, 'D', field));
        add(Send(seq++, 'Z', ""));
        return answers;
    }
    ulvtest::MemoryFileStore store;
    KermitReceiver receiver;
    uint64_t now = 0;
};

} // namespace

TEST(KermitScript, HostileNamesLandAsBareNames)
{
    struct Case { std::string offered; std::string stored; };
    const Case cases[] = {{"../../etc/passwd", "passwd"}, {"/abs/path/page.htm", "page.htm"},
                          {"c:\\\\dos\\\\FILE.TXT", "file.txt"}, {"..", "received.dat"},
                          {"tab#Iname", "tabname"}, {"Mixed Case.Htm", "Mixed Case.Htm"}};
    for (const Case& c : cases) {
        ScriptedReceiver script;
        int seq = 1;
        script.File(seq, c.offered, "data", 4);
        script.Send(seq, 'B', "");
        EXPECT_EQ(script.receiver.Status(), kTransferSuccess) << c.offered;
        EXPECT_EQ(script.receiver.StoredNames(), std::vector<std::string>{c.stored}) << c.offered;
        EXPECT_EQ(script.store.files[c.stored], "data") << c.offered;
    }
}

TEST(KermitScript, AFileShorterOrLongerThanAnnouncedIsNotKept)
{
    for (int64_t announced : {3, 5}) {
        ScriptedReceiver script;
        int seq = 1;
        std::vector<Packet> answer = script.File(seq, "f.bin", "data", announced);
        EXPECT_EQ(script.receiver.Status(), kTransferProtocolError) << announced;
        EXPECT_TRUE(script.store.files.empty()) << announced;
        ASSERT_FALSE(answer.empty());
        EXPECT_EQ(answer.back().type, 'E') << "the sender hears that the file failed";
    }
}

TEST(KermitScript, TextLinesBecomeLocalLines)
{
    ScriptedReceiver script;
    script.Send(1, 'F', "t.txt");
    script.Send(2, 'A', "\"#AMJ");
    // The line ends split across packets, and a bare CR kept.
    script.Send(3, 'D', "one#M");
    script.Send(4, 'D', "#Jtwo#Mx#M#J#M");
    script.Send(5, 'Z', "");
    script.Send(6, 'B', "");
    EXPECT_EQ(script.receiver.Status(), kTransferSuccess);
    EXPECT_EQ(script.store.files["t.txt"], "one\ntwo\rx\n\r");
}

TEST(KermitScript, TheSendersErrorPacketEndsWithoutAFile)
{
    ScriptedReceiver script;
    script.Send(1, 'F', "f.bin");
    script.Send(2, 'D', "partial");
    std::vector<Packet> answer = script.Send(3, 'E', "disk full");
    EXPECT_EQ(script.receiver.Status(), kTransferRemoteCancelled);
    EXPECT_TRUE(answer.empty()) << "no error goes back to a sender that gave up";
    EXPECT_TRUE(script.store.files.empty());
}

TEST(KermitScript, RepeatedPacketsGetTheSameAnswerAndCountOnce)
{
    ScriptedReceiver script;
    std::vector<Packet> first = script.Feed(WritePacket({0, 'S', kPeerInit}, 1));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].type, 'Y');
    EXPECT_EQ(ReadInit(first[0].data).maxLongLength, 4000u) << "our Send-Init again";
    EXPECT_EQ(script.receiver.Progress().errors, 0);
    script.Send(1, 'F', "r.bin");
    script.Send(2, 'D', "abc");
    std::vector<Packet> again = script.Send(2, 'D', "abc");
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].type, 'Y');
    EXPECT_EQ(again[0].seq, 2);
    script.Send(3, 'Z', "");
    script.Send(4, 'B', "");
    EXPECT_EQ(script.store.files["r.bin"], "abc");
}

TEST(KermitScript, PacketsAheadAreHeldAndTheGapAskedFor)
{
    ScriptedReceiver script;
    ASSERT_EQ(script.Send(1, 'F', "w.bin").size(), 1u);
    std::vector<Packet> ahead = script.Send(3, 'D', "second");
    ASSERT_EQ(ahead.size(), 2u);
    EXPECT_EQ(ahead[0].type, 'N');
    EXPECT_EQ(ahead[0].seq, 2);
    EXPECT_EQ(ahead[1].type, 'Y');
    EXPECT_EQ(ahead[1].seq, 3);
    script.Send(2, 'D', "first ");
    script.Send(4, 'Z', "");
    script.Send(5, 'B', "");
    EXPECT_EQ(script.store.files["w.bin"], "first second");
}

TEST(KermitScript, TheGoodbyeIsRepeatedOnlyWhenTheReceiverAsks)
{
    for (bool nak : {false, true}) {
        ulvtest::MemoryFileStore store;
        store.files["f"] = "x";
        SenderOptions options;
        options.paths = {"f"};
        KermitSender sender(store, options, 0);
        uint64_t now = 0;
        int goodbyes = 0;
        auto answer = [&](int seq, char type, const std::string& data, int check) {
            std::string line = WritePacket({seq, type, data}, check);
            sender.Receive(reinterpret_cast<const uint8_t*>(line.data()), line.size(), now);
        };
        auto drain = [&] {
            std::vector<Packet> sent = PacketsIn(sender.TakeOutput(65536, now));
            for (const Packet& p : sent)
                goodbyes += p.type == 'B';
            return sent;
        };
        drain();
        answer(0, 'Y', kPeerInit, 1);
        for (int round = 0; round < 100 && !sender.Finished(); ++round) {
            std::vector<Packet> sent = drain();
            if (sent.empty()) {
                now += 60000;  // no answer to the goodbye: time passes
                sender.Tick(now);
            }
            for (const Packet& p : sent)
                if (p.type != 'B')
                    answer(p.seq, 'Y', "", 3);
                else if (nak && goodbyes == 1)
                    answer(p.seq, 'N', "", 3);
        }
        drain();
        EXPECT_TRUE(sender.Finished());
        EXPECT_EQ(sender.Status(), kTransferSuccess) << "every file was acknowledged";
        EXPECT_EQ(goodbyes, nak ? 2 : 1) << "a receiver that left never gets a second goodbye typed into its shell";
    }
}
