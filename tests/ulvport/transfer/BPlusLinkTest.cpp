// The shared B+ link on scripted input: send-ahead and the acknowledgements
// that release it, the ENQ ENQ resynchronisation after a NAK or a silence
// and the resend it leads to, the wait request, and the receiving side's
// repeat acknowledgements and single NAKs.
#include <gtest/gtest.h>

#include "ulvport/core/transfer/BPlusLink.h"

using namespace ulvport;
using namespace ulvport::bplus;

namespace {

const std::string kEnqEnq = "\x05\x05";

SessionParameters Windowed(size_t window)
{
    SessionParameters parameters = ClassicParameters();
    parameters.sendWindow = window;
    parameters.check = CheckMethod::Crc16;
    return parameters;
}

struct Fed {
    std::vector<LinkEvent::Kind> events;
    std::vector<std::string> packets;
};

Fed Feed(BPlusLink& link, const std::string& bytes, uint64_t now = 0)
{
    Fed fed;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t used = 0;
    while (used < bytes.size()) {
        LinkEvent event;
        used += link.Feed(data + used, bytes.size() - used, now, event);
        if (event.kind != LinkEvent::None) {
            fed.events.push_back(event.kind);
            fed.packets.push_back(event.packet);
        }
    }
    return fed;
}

std::string Wire(int seq, const std::string& packet)
{
    return EncodePacket(seq, packet, CheckMethod::Crc16, ClassicParameters().quoting);
}

} // namespace

TEST(BPlusLink, SendAheadUpToTheWindowAndALaterAckCoversLostOnes)
{
    BPlusLink link(Timing{}, 0);
    link.Apply(Windowed(3));
    for (const char* packet : {"Na", "Nb", "Nc"}) {
        ASSERT_TRUE(link.CanSend());
        link.Send(packet);
    }
    EXPECT_FALSE(link.CanSend()) << "three wait for their acknowledgements";
    EXPECT_EQ(link.TakeOutput(1 << 16, 0), Wire(1, "Na") + Wire(2, "Nb") + Wire(3, "Nc"));
    Fed fed = Feed(link, EncodeAck(2));  // the acknowledgement of 1 was lost
    EXPECT_TRUE(fed.events.empty());
    EXPECT_TRUE(link.CanSend());
    fed = Feed(link, EncodeAck(1) + EncodeAck(3));  // a stale one, then the last
    EXPECT_EQ(fed.events, std::vector<LinkEvent::Kind>{LinkEvent::AllAcknowledged});
    EXPECT_TRUE(link.AllAcknowledged());
}

TEST(BPlusLink, ANakResynchronisesAndResendsWhatWasNotReceived)
{
    BPlusLink link(Timing{}, 0);
    link.Apply(Windowed(3));
    link.Send("Na");
    link.Send("Nb");
    link.Send("Nc");
    link.TakeOutput(1 << 16, 0);
    Feed(link, "\x15");
    EXPECT_EQ(link.TakeOutput(1 << 16, 0), kEnqEnq);
    EXPECT_FALSE(link.CanSend()) << "nothing new while the sides find each other";
    Feed(link, EncodeAck(1));
    EXPECT_EQ(link.TakeOutput(1 << 16, 0), "") << "one answer is not enough";
    Feed(link, EncodeAck(1));
    EXPECT_EQ(link.TakeOutput(1 << 16, 0), Wire(2, "Nb") + Wire(3, "Nc"));
}

TEST(BPlusLink, SilenceAsksWithEnqAndAWaitRequestHoldsItOff)
{
    Timing timing;
    timing.replyTimeoutMs = 1000;
    BPlusLink link(timing, 0);
    link.Send("Na");
    link.TakeOutput(1 << 16, 0);
    link.Tick(900);
    Feed(link, EncodeWait(), 900);
    link.Tick(1500);
    EXPECT_EQ(link.TakeOutput(1 << 16, 1500), "") << "the peer asked us to wait";
    link.Tick(1950);
    EXPECT_EQ(link.TakeOutput(1 << 16, 1950), kEnqEnq);
    // Repeated silence ends the session after the error budget.
    for (uint64_t t = 3000; t < 20000 && !link.Failure(); t += 1000) {
        link.Tick(t);
        link.TakeOutput(1 << 16, t);
    }
    EXPECT_EQ(link.Failure(), kTransferTooManyErrors);
}

TEST(BPlusLink, TheReceiverAcknowledgesRepeatsAndNaksOncePerBadRun)
{
    BPlusLink link(Timing{}, 0);
    link.Apply(Windowed(1));
    Fed fed = Feed(link, Wire(1, "Nfirst"));
    ASSERT_EQ(fed.packets, std::vector<std::string>{"Nfirst"});
    link.Acknowledge();
    EXPECT_EQ(link.TakeOutput(64, 0), EncodeAck(1));
    fed = Feed(link, Wire(1, "Nfirst"));  // our acknowledgement was lost
    EXPECT_TRUE(fed.packets.empty());
    EXPECT_EQ(link.TakeOutput(64, 0), EncodeAck(1));
    std::string damaged = Wire(2, "Nsecond");
    damaged[5] ^= 0x20;
    Feed(link, damaged + Wire(3, "Nthird"));  // bad, then out of sequence
    EXPECT_EQ(link.TakeOutput(64, 0), "\x15") << "one NAK for the run";
    Feed(link, kEnqEnq);
    EXPECT_EQ(link.TakeOutput(64, 0), EncodeAck(1) + EncodeAck(1));
    Feed(link, damaged);
    EXPECT_EQ(link.TakeOutput(64, 0), "\x15") << "after the sender's ENQ a bad packet is worth a NAK again";
    fed = Feed(link, Wire(2, "Nsecond"));
    EXPECT_EQ(fed.packets, std::vector<std::string>{"Nsecond"});
}
