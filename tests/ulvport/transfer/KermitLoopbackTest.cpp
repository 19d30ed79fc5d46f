// Our Kermit sender against our receiver in memory: sizes, windows, packet
// lengths, a 7-bit line, noise, names and cancels.
#include <gtest/gtest.h>

#include "EnginePair.h"
#include "LrzszPeer.h"
#include "MemoryFileStore.h"
#include "ulvport/core/transfer/KermitReceiver.h"
#include "ulvport/core/transfer/KermitSender.h"

using namespace ulvport;
using namespace ulvport::kermit;
using namespace ulvtest;

namespace {

struct PairRun {
    int sent = kTransferRunning;
    int received = kTransferRunning;
    MemoryFileStore target;
    std::vector<std::string> stored;
    Agreed agreed;
    int errors = 0;
};

struct PairSetup {
    SessionOptions sender;
    SessionOptions receiver;
    ReceivePolicy policy;
    double noise = 0;
    uint32_t seed = 1;
    int cancelReceiverAfter = -1;
};

std::unique_ptr<PairRun> Transfer(const std::map<std::string, std::string>& files, const PairSetup& setup = {})
{
    MemoryFileStore source;
    SenderOptions senderOptions;
    for (const auto& [name, content] : files) {
        source.files["/src/" + name] = content;
        senderOptions.paths.push_back("/src/" + name);
    }
    senderOptions.session = setup.sender;
    auto run = std::make_unique<PairRun>();
    ReceiverOptions receiverOptions;
    receiverOptions.session = setup.receiver;
    receiverOptions.policy = setup.policy;
    KermitReceiver receiver(run->target, receiverOptions, 0);
    KermitSender sender(source, senderOptions, 0);
    NoisyChannel forward(setup.noise, setup.seed), backward(setup.noise, setup.seed + 1);
    bool noisy = setup.noise > 0;
    RunPair(sender, receiver, 4096, noisy ? &forward : nullptr, noisy ? &backward : nullptr, nullptr,
            setup.cancelReceiverAfter);
    run->sent = sender.Status();
    run->received = receiver.Status();
    run->stored = receiver.StoredNames();
    run->agreed = sender.Agreement();
    run->errors = receiver.Progress().errors + sender.Progress().errors;
    return run;
}

} // namespace

TEST(KermitLoopback, SizesWindowsAndPacketLengths)
{
    std::map<std::string, std::string> files = {
        {"empty.dat", ""}, {"one.dat", "x"}, {"random.bin", RandomContent(200000, 3)},
        {"text.txt", TextContent(50000)}, {"zeros.bin", std::string(30000, '\0')}};
    struct Case { unsigned length; unsigned senderWindow; unsigned receiverWindow; unsigned window; };
    for (const Case& c : {Case{94, 1, 1, 1}, Case{94, 31, 31, 31}, Case{4000, 31, 8, 8}, Case{9024, 4, 31, 4},
                          Case{1000, 1, 31, 1}}) {
        PairSetup setup;
        setup.sender.maxPacketLength = setup.receiver.maxPacketLength = c.length;
        setup.sender.window = c.senderWindow;
        setup.receiver.window = c.receiverWindow;
        std::unique_ptr<PairRun> run = Transfer(files, setup);
        EXPECT_EQ(run->sent, kTransferSuccess) << c.length;
        EXPECT_EQ(run->received, kTransferSuccess) << c.length;
        EXPECT_EQ(run->agreed.window, c.window);
        EXPECT_EQ(run->agreed.sendLength, c.length);
        for (const auto& [name, content] : files)
            EXPECT_TRUE(run->target.files[name] == content) << c.length << " " << name;
        EXPECT_EQ(run->stored.size(), files.size());
        EXPECT_EQ(run->errors, 0);
    }
}

TEST(KermitLoopback, SevenBitLinePrefixesTheEighthBit)
{
    // Both ends on a line that keeps only seven bits: the sender's bytes go
    // through a filter that clears the 8th bit, and still arrive whole.
    std::string content = RandomContent(40000, 9);
    MemoryFileStore source;
    source.files["/src/r.bin"] = content;
    SenderOptions senderOptions;
    senderOptions.paths = {"/src/r.bin"};
    senderOptions.session.sevenBitLine = true;
    ReceiverOptions receiverOptions;
    receiverOptions.session.sevenBitLine = true;
    MemoryFileStore target;
    KermitReceiver receiver(target, receiverOptions, 0);
    KermitSender sender(source, senderOptions, 0);
    uint64_t now = 0;
    for (int round = 0; round < 100000 && !(sender.Finished() && receiver.Finished()); ++round) {
        std::string data = sender.TakeOutput(4096, now);
        for (char& c : data) {
            EXPECT_EQ(static_cast<uint8_t>(c) & 0x80, 0);
            c = static_cast<char>(c | 0x80);  // mark parity, which the receiver ignores
        }
        receiver.Receive(reinterpret_cast<const uint8_t*>(data.data()), data.size(), now);
        std::string answer = receiver.TakeOutput(4096, now);
        sender.Receive(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), now);
        now += 20;
        sender.Tick(now);
        receiver.Tick(now);
    }
    EXPECT_EQ(sender.Status(), kTransferSuccess);
    EXPECT_EQ(receiver.Status(), kTransferSuccess);
    EXPECT_EQ(sender.Agreement().sending.qbin, '&');
    EXPECT_TRUE(target.files["r.bin"] == content);
}

TEST(KermitLoopback, NoiseGivesTheFileOrAFailureNeverAWrongFile)
{
    std::string content = RandomContent(60000, 11);
    int whole = 0;
    for (double rate : {1e-4, 1e-3, 3e-3}) {
        for (uint32_t seed = 1; seed <= 4; ++seed) {
            PairSetup setup;
            setup.noise = rate;
            setup.seed = seed;
            setup.sender.maxPacketLength = setup.receiver.maxPacketLength = 4000;
            std::unique_ptr<PairRun> run = Transfer({{"n.bin", content}}, setup);
            if (run->received == kTransferSuccess) {
                ++whole;
                EXPECT_TRUE(run->target.files["n.bin"] == content) << rate << " " << seed;
            } else {
                EXPECT_EQ(run->target.files.count("n.bin"), 0u) << rate << " " << seed;
            }
        }
    }
    EXPECT_GE(whole, 8);  // the lighter noise is recovered from
}

TEST(KermitLoopback, OurNamesKeepTheirCaseAndSpaces)
{
    std::unique_ptr<PairRun> named = Transfer({{"My Page File.HTM", "page"}, {"UPPER.TXT", "u"}});
    // Our receiver takes a name without lower-case letters in lower case.
    EXPECT_EQ(named->stored, (std::vector<std::string>{"My Page File.HTM", "upper.txt"}));
    EXPECT_EQ(named->target.files["My Page File.HTM"], "page");
}

TEST(KermitLoopback, PolicyRefusesOtherNames)
{
    PairSetup setup;
    setup.policy.acceptedNames = {"wanted.htm"};
    std::unique_ptr<PairRun> run = Transfer({{"other.bin", "no"}, {"WANTED.HTM", "yes"}}, setup);
    EXPECT_EQ(run->sent, kTransferSuccess);
    EXPECT_EQ(run->received, kTransferSuccess);
    EXPECT_EQ(run->target.files.count("other.bin"), 0u);
    EXPECT_EQ(run->target.files["wanted.htm"], "yes");
}

TEST(KermitLoopback, ReceiverCancelEndsBothNoFile)
{
    PairSetup setup;
    setup.cancelReceiverAfter = 50000;
    std::unique_ptr<PairRun> run = Transfer({{"big.bin", RandomContent(500000, 4)}}, setup);
    EXPECT_EQ(run->received, kTransferCancelledByProgram);
    EXPECT_EQ(run->sent, kTransferRemoteCancelled);
    EXPECT_TRUE(run->target.files.empty());
}
