// Our XMODEM and YMODEM sender and receiver back to back in memory, with
// simulated time: every variant and size whole and byte by byte, the padding
// kept or cut, a noisy channel that may fail a transfer but never lets wrong
// content pass as success, and YMODEM-G ending at its first error.
#include <gtest/gtest.h>

#include "EnginePair.h"
#include "LrzszPeer.h"
#include "MemoryFileStore.h"
#include "ulvport/core/transfer/XmodemReceiver.h"
#include "ulvport/core/transfer/XmodemSender.h"

using namespace ulvport;
using namespace ulvport::xmodem;
using ulvtest::MemoryFileStore;
using ulvtest::NoisyChannel;
using ulvtest::RandomContent;
using ulvtest::RunPair;
using namespace std::string_literals;

namespace {

const Variant kVariants[] = {Variant::Checksum, Variant::Crc, Variant::OneK, Variant::Ymodem, Variant::YmodemG};

const char* Name(Variant variant)
{
    switch (variant) {
    case Variant::Checksum: return "checksum";
    case Variant::Crc: return "crc";
    case Variant::OneK: return "1k";
    case Variant::Ymodem: return "ymodem";
    case Variant::YmodemG: return "ymodem-g";
    }
    return "?";
}

// XMODEM carries no size: the last block arrives with its padding.
std::string Expected(Variant variant, const std::string& content)
{
    if (IsBatch(variant) || content.size() % kShortBlock == 0)
        return content;
    return content + std::string(kShortBlock - content.size() % kShortBlock, static_cast<char>(SUB));
}

struct Pair {
    MemoryFileStore source, target;
    std::unique_ptr<XmodemSender> sender;
    std::unique_ptr<XmodemReceiver> receiver;

    Pair(Variant variant, const std::string& content, const std::string& firstName = "got")
    {
        source.files["dir/f.bin"] = content;
        SenderOptions sendOptions;
        sendOptions.variant = variant;
        sendOptions.paths = {"dir/f.bin"};
        ReceiverOptions receiveOptions;
        receiveOptions.variant = variant;
        if (!IsBatch(variant))
            receiveOptions.firstFileName = firstName;
        sender = std::make_unique<XmodemSender>(source, sendOptions, 0);
        receiver = std::make_unique<XmodemReceiver>(target, receiveOptions, 0);
    }
    std::string Received(Variant variant) { return target.files[IsBatch(variant) ? "f.bin" : "got"]; }
};

} // namespace

TEST(XmodemLoopback, EveryVariantAndSizeWholeAndByteByByte)
{
    for (Variant variant : kVariants)
        for (size_t size : {0u, 1u, 127u, 128u, 129u, 1023u, 1024u, 1025u, 100000u})
            for (size_t slice : {size_t(1), size_t(4096)}) {
                if (slice == 1 && size > 5000)
                    continue;
                SCOPED_TRACE(std::string(Name(variant)) + " " + std::to_string(size) + " slice " + std::to_string(slice));
                std::string content = RandomContent(size, static_cast<uint32_t>(size));
                Pair pair(variant, content);
                RunPair(*pair.sender, *pair.receiver, slice);
                EXPECT_EQ(pair.sender->Status(), kTransferSuccess);
                EXPECT_EQ(pair.receiver->Status(), kTransferSuccess);
                EXPECT_TRUE(pair.Received(variant) == Expected(variant, content));
            }
}

TEST(XmodemLoopback, YmodemBatchKeepsNamesAndSizes)
{
    MemoryFileStore source, target;
    source.files = {{"a b.htm", RandomContent(5000, 1)}, {"empty", ""}, {"c", RandomContent(70001, 3)}};
    for (Variant variant : {Variant::Ymodem, Variant::YmodemG}) {
        target.files.clear();
        SenderOptions sendOptions;
        sendOptions.variant = variant;
        sendOptions.paths = {"a b.htm", "empty", "c"};
        ReceiverOptions receiveOptions;
        receiveOptions.variant = variant;
        XmodemSender sender(source, sendOptions, 0);
        XmodemReceiver receiver(target, receiveOptions, 0);
        RunPair(sender, receiver);
        EXPECT_EQ(receiver.Status(), kTransferSuccess) << Name(variant);
        EXPECT_EQ(receiver.StoredNames(), (std::vector<std::string>{"a b.htm", "empty", "c"}));
        EXPECT_EQ(target.files, source.files) << Name(variant);
    }
}

TEST(XmodemLoopback, NoisyChannelIsCorrectOrFailedNeverWrong)
{
    const std::string content = RandomContent(20000, 99);
    int intact = 0, runs = 0;
    for (Variant variant : kVariants)
        for (double rate : {1e-4, 1e-3, 5e-3})
            for (uint32_t seed = 1; seed <= 4; ++seed) {
                // An 8-bit sum misses one in 256 blocks with several errors:
                // on a line that bad, checksum XMODEM can pass a wrong block.
                if (variant == Variant::Checksum && rate > 1e-3)
                    continue;
                Pair pair(variant, content);
                NoisyChannel forward(rate, seed), backward(rate / 10, seed + 100);
                RunPair(*pair.sender, *pair.receiver, 4096, &forward, &backward);
                ++runs;
                ASSERT_TRUE(pair.receiver->Finished());
                if (pair.receiver->Status() == kTransferSuccess) {
                    EXPECT_TRUE(pair.Received(variant) == Expected(variant, content))
                        << Name(variant) << " " << rate << " " << seed;
                    ++intact;
                } else {
                    EXPECT_TRUE(pair.target.files.empty()) << "no partial file";
                }
                if (variant == Variant::YmodemG && forward.damaged > 0)
                    EXPECT_NE(pair.receiver->Status(), kTransferSuccess) << "YMODEM-G cannot repair";
            }
    EXPECT_GE(intact, runs / 2);
}

TEST(XmodemLoopback, CancelOnEitherSideEndsBoth)
{
    for (Variant variant : kVariants)
        for (bool receiverCancels : {false, true}) {
            Pair pair(variant, RandomContent(200000, 5));
            uint64_t now = 0;
            for (int round = 0; round < 2000 && !(pair.sender->Finished() && pair.receiver->Finished()); ++round) {
                std::string data = pair.sender->TakeOutput(512, now);
                pair.receiver->Receive(reinterpret_cast<const uint8_t*>(data.data()), data.size(), now);
                std::string answer = pair.receiver->TakeOutput(512, now);
                pair.sender->Receive(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), now);
                if (pair.receiver->Progress().sessionBytes >= 20000) {
                    TransferEngine& canceller = receiverCancels ? static_cast<TransferEngine&>(*pair.receiver)
                                                                : static_cast<TransferEngine&>(*pair.sender);
                    canceller.Cancel(kTransferCancelledByUser, now);
                }
                now += 20;
                pair.sender->Tick(now);
                pair.receiver->Tick(now);
            }
            SCOPED_TRACE(std::string(Name(variant)) + (receiverCancels ? " receiver" : " sender"));
            TransferEngine& other = receiverCancels ? static_cast<TransferEngine&>(*pair.sender)
                                                    : static_cast<TransferEngine&>(*pair.receiver);
            TransferEngine& canceller = receiverCancels ? static_cast<TransferEngine&>(*pair.receiver)
                                                        : static_cast<TransferEngine&>(*pair.sender);
            EXPECT_EQ(canceller.Status(), kTransferCancelledByUser);
            EXPECT_EQ(other.Status(), kTransferRemoteCancelled);
            EXPECT_TRUE(pair.target.files.empty());
        }
}

// A lone EOT in the middle of XMODEM data (a damaged byte) is answered with
// NAK and taken only when it comes again.
TEST(XmodemReceiverEdges, OnlyASecondEotEndsAnXmodemFile)
{
    MemoryFileStore target;
    ReceiverOptions options;
    options.variant = Variant::Crc;
    options.firstFileName = "x";
    XmodemReceiver receiver(target, options, 0);
    receiver.Tick(1000);
    EXPECT_EQ(receiver.TakeOutput(10, 1000), "C");
    std::string block;
    const uint8_t data[3] = {'a', 'b', 'c'};
    AppendBlock(block, 1, data, 3, kShortBlock, Check::Crc16);
    receiver.Receive(reinterpret_cast<const uint8_t*>(block.data()), block.size(), 1100);
    EXPECT_EQ(receiver.TakeOutput(10, 1100), std::string(1, ACK));
    const uint8_t eot = EOT;
    receiver.Receive(&eot, 1, 1200);
    EXPECT_EQ(receiver.TakeOutput(10, 1200), std::string(1, NAK));
    EXPECT_FALSE(receiver.Finished());
    receiver.Receive(&eot, 1, 1300);
    EXPECT_EQ(receiver.TakeOutput(10, 1300), std::string(1, ACK));
    EXPECT_EQ(receiver.Status(), kTransferSuccess);
    EXPECT_EQ(target.files["x"].substr(0, 3), "abc");
    EXPECT_EQ(target.files["x"].size(), kShortBlock);
}

// After three unanswered "C" the receiver asks for checksum blocks.
TEST(XmodemReceiverEdges, CrcFallsBackToChecksumForAnOldSender)
{
    MemoryFileStore target;
    ReceiverOptions options;
    options.variant = Variant::Crc;
    options.firstFileName = "x";
    XmodemReceiver receiver(target, options, 0);
    std::string asked;
    for (uint64_t now = 0; now < 20000; now += 100) {
        receiver.Tick(now);
        asked += receiver.TakeOutput(10, now);
    }
    EXPECT_EQ(asked.substr(0, 5), std::string("CCC") + static_cast<char>(NAK) + static_cast<char>(NAK));
}

// A banner before the first request is dropped and nothing is asked across it.
TEST(XmodemReceiverEdges, WaitsForTheBannerToEnd)
{
    MemoryFileStore target;
    ReceiverOptions options;
    options.variant = Variant::Ymodem;
    XmodemReceiver receiver(target, options, 0);
    const std::string banner = "sb: waiting for C \x01\x02 ";
    for (uint64_t now = 0; now < 2000; now += 100) {
        receiver.Receive(reinterpret_cast<const uint8_t*>(banner.data()), banner.size(), now);
        receiver.Tick(now);
        EXPECT_EQ(receiver.TakeOutput(10, now), "") << now;
    }
    receiver.Tick(2600);
    EXPECT_EQ(receiver.TakeOutput(10, 2600), "C");
}

// The user types the receive command and then picks Upload: a "C" or "G" in
// the echo of that command must not start a block into the shell; the
// receiver's own request, alone after its banner, does.
TEST(XmodemSenderEdges, StartsOnTheReceiversRequestNotOnTheEchoedCommand)
{
    MemoryFileStore source;
    source.files["f"] = "data";
    SenderOptions options;
    options.variant = Variant::Ymodem;
    options.paths = {"f"};
    XmodemSender sender(source, options, 0);
    const std::string echo = "cd /tmp/GC-dir && rb -q\r\n";
    sender.Receive(reinterpret_cast<const uint8_t*>(echo.data()), echo.size(), 10);
    for (uint64_t now = 10; now <= 1000; now += 50) {
        sender.Tick(now);
        EXPECT_EQ(sender.TakeOutput(4096, now), "") << now;
    }
    const std::string request = "rb waiting to receive.\r\nC";
    sender.Receive(reinterpret_cast<const uint8_t*>(request.data()), request.size(), 1000);
    sender.Tick(1200);
    std::string block = sender.TakeOutput(4096, 1200);
    ASSERT_EQ(block.size(), 3u + kShortBlock + 2u);
    EXPECT_EQ(block.substr(0, 5), std::string("\x01\x00\xff", 3) + "f\0"s.substr(0, 2));
}

// rx names the file on its command line and makes it before it asks: an empty
// file is across once our EOT is out. rx's exit flush can throw its ACK away
// and the line then ends: that is the goodbye, not a lost line.
TEST(XmodemSenderEdges, AnEmptyFileWhoseEotAnswerWasLostIsDelivered)
{
    for (Variant variant : {Variant::Checksum, Variant::Crc}) {
        MemoryFileStore source;
        source.files["empty"] = "";
        SenderOptions options;
        options.variant = variant;
        options.paths = {"empty"};
        XmodemSender sender(source, options, 0);
        const std::string request = variant == Variant::Crc ? "C" : "\x15";
        sender.Receive(reinterpret_cast<const uint8_t*>(request.data()), request.size(), 1000);
        sender.Tick(1200);
        EXPECT_EQ(sender.TakeOutput(4096, 1200), "\x04") << Name(variant);
        sender.LineLost(1300);
        EXPECT_TRUE(sender.Finished());
        EXPECT_EQ(sender.Status(), kTransferSuccess) << Name(variant);
    }
}

// lrzsz's rb empties its input after each answer and can throw our closing
// block 0 away with it; it asks again after its 10 s timeout. Its next "C"
// must still find the sender there to send the block once more.
TEST(XmodemSenderEdges, TheClosingBlockZeroGoesAgainWhenTheReceiverAsksTenSecondsLater)
{
    MemoryFileStore source;
    source.files["f"] = "x";
    SenderOptions options;
    options.variant = Variant::Ymodem;
    options.paths = {"f"};
    XmodemSender sender(source, options, 0);
    uint64_t now = 1000;
    auto answer = [&](const std::string& bytes, uint64_t after) {
        now += after;
        sender.Receive(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), now);
        now += 200;
        sender.Tick(now);
        return sender.TakeOutput(4096, now);
    };
    ASSERT_EQ(answer("C", 0).substr(0, 3), std::string("\x01\x00\xff", 3));  // the file's block 0
    ASSERT_EQ(answer("\x06", 0), "");
    ASSERT_EQ(answer("C", 0).substr(0, 3), std::string("\x01\x01\xfe", 3));  // its data
    ASSERT_EQ(answer("\x06", 0), "\x04");
    ASSERT_EQ(answer("\x15", 0), "\x04");
    ASSERT_EQ(answer("\x06", 0), "");
    const std::string closing = answer("C", 0);
    ASSERT_EQ(closing.substr(0, 3), std::string("\x01\x00\xff", 3));
    for (uint64_t waited = 0; waited < 10000; waited += 500) {
        now += 500;
        sender.Tick(now);
    }
    ASSERT_FALSE(sender.Finished()) << "gone before the receiver's next request";
    EXPECT_EQ(answer("C", 0), closing);
    EXPECT_FALSE(sender.Finished());
    answer("\x06", 0);
    EXPECT_TRUE(sender.Finished());
    EXPECT_EQ(sender.Status(), kTransferSuccess);
}
