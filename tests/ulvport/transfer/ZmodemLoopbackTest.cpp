// Our sender and our receiver back to back in memory, with simulated time:
// clean, batch, resume, cancels, and a noisy channel that may fail a transfer
// but never lets wrong content pass as success.
#include <gtest/gtest.h>

#include <random>

#include "EnginePair.h"
#include "MemoryFileStore.h"
#include "NoisyChannel.h"
#include "ulvport/core/transfer/ZmodemReceiver.h"
#include "ulvport/core/transfer/ZmodemSender.h"

using namespace ulvport;
using namespace ulvport::zmodem;
using ulvtest::MemoryFileStore;
using ulvtest::NoisyChannel;
using ulvtest::RunPair;

namespace {

std::string RandomBytes(size_t size, uint32_t seed)
{
    std::mt19937 random(seed);
    std::string data(size, '\0');
    for (char& c : data)
        c = static_cast<char>(random());
    return data;
}

} // namespace

TEST(ZmodemLoopback, FilesOfEverySizeWholeAndByteByByte)
{
    for (size_t size : {0u, 1u, 1023u, 1024u, 1025u, 100000u})
        for (size_t slice : {size_t(1), size_t(4096)}) {
            if (slice == 1 && size > 5000)
                continue;
            MemoryFileStore source, target;
            source.files["dir/f.bin"] = RandomBytes(size, static_cast<uint32_t>(size));
            SenderOptions sendOptions;
            sendOptions.paths = {"dir/f.bin"};
            ZmodemSender sender(source, sendOptions, 0);
            ZmodemReceiver receiver(target, ReceiverOptions{}, 0);
            RunPair(sender, receiver, slice);
            EXPECT_EQ(sender.Status(), kTransferSuccess) << size;
            EXPECT_EQ(receiver.Status(), kTransferSuccess) << size;
            EXPECT_EQ(target.files["f.bin"], source.files["dir/f.bin"]) << size;
        }
}

TEST(ZmodemLoopback, BatchOfThreeAndAGivenFirstName)
{
    MemoryFileStore source, target;
    source.files = {{"a", RandomBytes(5000, 1)}, {"b", ""}, {"c", RandomBytes(70000, 3)}};
    SenderOptions sendOptions;
    sendOptions.paths = {"a", "b", "c"};
    ReceiverOptions receiveOptions;
    receiveOptions.firstFileName = "first.htm";
    ZmodemSender sender(source, sendOptions, 0);
    ZmodemReceiver receiver(target, receiveOptions, 0);
    RunPair(sender, receiver);
    EXPECT_EQ(receiver.Status(), kTransferSuccess);
    EXPECT_EQ(receiver.StoredNames(), (std::vector<std::string>{"first.htm", "b", "c"}));
    EXPECT_EQ(target.files["first.htm"], source.files["a"]);
    EXPECT_EQ(target.files["c"], source.files["c"]);
}

TEST(ZmodemLoopback, ResumeContinuesThePartialFile)
{
    MemoryFileStore source, target;
    source.files["r"] = RandomBytes(30000, 7);
    target.files["r"] = source.files["r"].substr(0, 12345);
    SenderOptions sendOptions;
    sendOptions.paths = {"r"};
    sendOptions.resume = true;
    ZmodemSender sender(source, sendOptions, 0);
    ZmodemReceiver receiver(target, ReceiverOptions{}, 0);
    RunPair(sender, receiver);
    EXPECT_EQ(receiver.Status(), kTransferSuccess);
    EXPECT_EQ(target.files["r"], source.files["r"]);
    EXPECT_EQ(receiver.Progress().sessionBytes, 30000 - 12345);
}

TEST(ZmodemLoopback, ReceiverCancelRemovesThePartialFileAndStopsTheSender)
{
    MemoryFileStore source, target;
    source.files["big"] = RandomBytes(200000, 9);
    target.files["big"] = "old content";
    SenderOptions sendOptions;
    sendOptions.paths = {"big"};
    ZmodemSender sender(source, sendOptions, 0);
    ZmodemReceiver receiver(target, ReceiverOptions{}, 0);
    RunPair(sender, receiver, 4096, nullptr, nullptr, nullptr, 50000);
    EXPECT_EQ(receiver.Status(), kTransferCancelledByProgram);
    EXPECT_EQ(sender.Status(), kTransferRemoteCancelled);
    EXPECT_EQ(target.files["big"], "old content");  // the old file stays, no partial replaces it
    EXPECT_EQ(target.log.back(), "drop big");
}

TEST(ZmodemLoopback, SenderCancelEndsBothSides)
{
    MemoryFileStore source, target;
    source.files["big"] = RandomBytes(200000, 11);
    SenderOptions sendOptions;
    sendOptions.paths = {"big"};
    ZmodemSender sender(source, sendOptions, 0);
    ZmodemReceiver receiver(target, ReceiverOptions{}, 0);
    uint64_t now = 0;
    // Run a little, then cancel the sender and let the rest flow.
    for (int i = 0; i < 10; ++i) {
        std::string data = sender.TakeOutput(4096, now);
        receiver.Receive(reinterpret_cast<const uint8_t*>(data.data()), data.size(), now);
        std::string answer = receiver.TakeOutput(4096, now);
        sender.Receive(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), now);
    }
    sender.Cancel(kTransferCancelledByUser, now);
    RunPair(sender, receiver, 4096, nullptr, nullptr, &now);
    EXPECT_EQ(sender.Status(), kTransferCancelledByUser);
    EXPECT_EQ(receiver.Status(), kTransferRemoteCancelled);
    EXPECT_EQ(target.files.count("big"), 0u);
}

TEST(ZmodemLoopback, NoisyChannelNeverDeliversWrongContent)
{
    int intact = 0;
    for (double rate : {1e-4, 1e-3, 5e-3})
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            MemoryFileStore source, target;
            source.files["n"] = RandomBytes(60000, seed);
            SenderOptions sendOptions;
            sendOptions.paths = {"n"};
            ZmodemSender sender(source, sendOptions, 0);
            ZmodemReceiver receiver(target, ReceiverOptions{}, 0);
            NoisyChannel forward(rate, seed), backward(rate, seed + 100);
            RunPair(sender, receiver, 4096, &forward, &backward);
            ASSERT_TRUE(receiver.Finished());
            if (receiver.Status() == kTransferSuccess) {
                ASSERT_EQ(target.files.count("n"), 1u) << rate << " " << seed;
                EXPECT_EQ(target.files["n"], source.files["n"]) << rate << " " << seed;
                ++intact;
            } else {
                EXPECT_EQ(target.files.count("n"), 0u);
            }
        }
    EXPECT_GE(intact, 12);  // light and moderate noise is recovered from
}

TEST(ZmodemLoopback, SmallReceiveBufferMakesTheSenderWaitForAcks)
{
    MemoryFileStore source, target;
    source.files["w"] = RandomBytes(20000, 13);
    SenderOptions sendOptions;
    sendOptions.paths = {"w"};
    ReceiverOptions receiveOptions;
    receiveOptions.bufferSize = 2048;
    ZmodemSender sender(source, sendOptions, 0);
    ZmodemReceiver receiver(target, receiveOptions, 0);
    // The sender may never run more than one buffer ahead of the receiver's ZACK.
    uint64_t now = 0;
    size_t maxAhead = 0;
    for (int round = 0; round < 10000 && !(sender.Finished() && receiver.Finished()); ++round) {
        std::string data = sender.TakeOutput(65536, now);
        maxAhead = std::max(maxAhead, data.size());
        receiver.Receive(reinterpret_cast<const uint8_t*>(data.data()), data.size(), now);
        std::string answer = receiver.TakeOutput(65536, now);
        sender.Receive(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), now);
        now += 10;
        sender.Tick(now);
        receiver.Tick(now);
    }
    EXPECT_EQ(receiver.Status(), kTransferSuccess);
    EXPECT_EQ(target.files["w"], source.files["w"]);
    EXPECT_LE(maxAhead, 2048u + 2048u / 8 + 64);
}

TEST(ZmodemLoopback, SenderFacingAShellInsteadOfRzStopsQuietly)
{
    MemoryFileStore source;
    source.files["f"] = "data";
    SenderOptions options;
    options.paths = {"f"};
    ZmodemSender sender(source, options, 0);
    const std::string shell = "\r\nbash: rz: command not found\r\nme@host:~$ ";
    sender.Receive(reinterpret_cast<const uint8_t*>(shell.data()), shell.size(), 50);
    std::string typed;
    for (uint64_t now = 100; now < 60000 && !sender.Finished(); now += 50) {
        sender.Tick(now);
        typed += sender.TakeOutput(1000, now);
    }
    EXPECT_EQ(sender.Status(), kTransferRemoteCancelled);
    EXPECT_EQ(typed, "");  // not even a ZRQINIT reached the shell
}
