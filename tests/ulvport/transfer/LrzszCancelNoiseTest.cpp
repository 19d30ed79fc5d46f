// Cancels from either side and a noisy relay, against lrzsz on a pseudo-terminal.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "LrzszPeer.h"
#include "ShellOnLine.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/ZmodemReceiver.h"
#include "ulvport/core/transfer/ZmodemSender.h"

using namespace ulvport;
using namespace ulvport::zmodem;
using namespace ulvtest;

TEST(LrzszCancel, OurReceiverCancelsShellComesBackNoPartialFile)
{
    ScratchDir source;
    WriteFile(source.path / "big.bin", RandomContent(4 << 20, 1));
    ScratchDir target;
    std::unique_ptr<ExecLine> shell = StartShell();
    ASSERT_TRUE(shell);
    Type(*shell, "sz " + (source.path / "big.bin").string() + "\n");
    std::string early = ReadUntilZdle(*shell);
    DiskFileStore store;
    ReceiverOptions options;
    options.zdleAlreadySeen = true;
    ZmodemReceiver receiver(store, options, NowMs());
    receiver.Receive(reinterpret_cast<const uint8_t*>(early.data()), early.size(), NowMs());
    PumpResult result = PumpEngine(*shell, receiver, 30000, nullptr, nullptr,
                                   CancelAfter(100000, kTransferCancelledByProgram));
    EXPECT_EQ(result.status, kTransferCancelledByProgram);
    EXPECT_TRUE(target.Files().empty());
    EXPECT_TRUE(ShellAnswers(*shell));
}

TEST(LrzszCancel, SzCancelsNoPartialFile)
{
    ScratchDir source;
    WriteFile(source.path / "big.bin", RandomContent(4 << 20, 2));
    ScratchDir target;
    std::unique_ptr<ExecLine> line = ExecLine::Start(std::vector<std::string>{"sz", (source.path / "big.bin").string()});
    ASSERT_TRUE(line);
    DiskFileStore store;
    ZmodemReceiver receiver(store, ReceiverOptions{}, NowMs());
    pid_t sz = line->ChildPid();
    bool interrupted = false;
    PumpResult result = PumpEngine(*line, receiver, 30000, nullptr, nullptr, [&](TransferEngine& engine) {
        if (!interrupted && engine.Progress().sessionBytes >= 100000) {
            kill(sz, SIGTERM);  // sz sends its cancel sequence and leaves
            interrupted = true;
        }
    });
    EXPECT_TRUE(interrupted);
    EXPECT_TRUE(result.status == kTransferRemoteCancelled || result.status == kTransferLineLost) << result.status;
    EXPECT_TRUE(target.Files().empty());
}

// The child processes of a process, from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent)
{
    std::ifstream list("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    std::vector<pid_t> children;
    for (pid_t child; list >> child;)
        children.push_back(child);
    return children;
}

TEST(LrzszCancel, SzInTheShellCancelsShellComesBackNoPartialFile)
{
    ScratchDir source;
    WriteFile(source.path / "big.bin", RandomContent(4 << 20, 5));
    ScratchDir target;
    std::unique_ptr<ExecLine> shell = StartShell();
    ASSERT_TRUE(shell);
    Type(*shell, "sz " + (source.path / "big.bin").string() + "\n");
    std::string early = ReadUntilZdle(*shell);
    DiskFileStore store;
    ReceiverOptions options;
    options.zdleAlreadySeen = true;
    ZmodemReceiver receiver(store, options, NowMs());
    receiver.Receive(reinterpret_cast<const uint8_t*>(early.data()), early.size(), NowMs());
    bool interrupted = false;
    PumpResult result = PumpEngine(*shell, receiver, 30000, nullptr, nullptr, [&](TransferEngine& engine) {
        if (interrupted || engine.Progress().sessionBytes < 100000)
            return;
        for (pid_t child : ChildrenOf(shell->ChildPid()))
            kill(child, SIGTERM);
        interrupted = true;
    });
    EXPECT_TRUE(interrupted);
    EXPECT_NE(result.status, kTransferSuccess);
    EXPECT_TRUE(target.Files().empty());
    EXPECT_TRUE(ShellAnswers(*shell));
}

TEST(LrzszCancel, OurSenderCancelsShellComesBack)
{
    ScratchDir source;
    WriteFile(source.path / "big.bin", RandomContent(4 << 20, 3));
    ScratchDir target;
    std::unique_ptr<ExecLine> shell = StartShell();
    ASSERT_TRUE(shell);
    Type(*shell, "rz\n");
    DiskFileStore store;
    SenderOptions options;
    options.paths = {(source.path / "big.bin").string()};
    ZmodemSender sender(store, options, NowMs());
    PumpResult result = PumpEngine(*shell, sender, 30000, nullptr, nullptr,
                                   CancelAfter(100000, kTransferCancelledByUser));
    EXPECT_EQ(result.status, kTransferCancelledByUser);
    EXPECT_TRUE(ShellAnswers(*shell));
}

TEST(LrzszCancel, RzCancels)
{
    ScratchDir source;
    WriteFile(source.path / "big.bin", RandomContent(4 << 20, 4));
    ScratchDir target;
    std::unique_ptr<ExecLine> line = ExecLine::Start(std::vector<std::string>{"rz"});
    ASSERT_TRUE(line);
    DiskFileStore store;
    SenderOptions options;
    options.paths = {(source.path / "big.bin").string()};
    ZmodemSender sender(store, options, NowMs());
    pid_t rz = line->ChildPid();
    bool interrupted = false;
    PumpResult result = PumpEngine(*line, sender, 30000, nullptr, nullptr, [&](TransferEngine& engine) {
        if (!interrupted && engine.Progress().sessionBytes >= 100000) {
            kill(rz, SIGTERM);
            interrupted = true;
        }
    });
    EXPECT_TRUE(interrupted);
    EXPECT_TRUE(result.status == kTransferRemoteCancelled || result.status == kTransferLineLost) << result.status;
}

// The relay damages bytes both ways. A transfer may fail; it never reports
// success with content other than the sender's.
TEST(LrzszNoise, NoisyRelayNeverPassesWrongContent)
{
    struct NoiseCase { double data; double replies; uint32_t seed; };
    const NoiseCase cases[] = {{1e-4, 0, 1}, {1e-3, 0, 2}, {3e-3, 0, 3}, {1e-3, 1e-4, 4}};
    const std::string content = RandomContent(30000, 99);
    int intact = 0;
    for (const NoiseCase& c : cases)
        for (bool send : {false, true}) {
            ScratchDir source;
            WriteFile(source.path / "n.bin", content);
            ScratchDir target;
            // Data flows to us when sz sends, to the peer when we send.
            NoisyChannel toUs(send ? c.replies : c.data, c.seed), toPeer(send ? c.data : c.replies, c.seed + 50);
            DiskFileStore store;
            std::unique_ptr<ExecLine> line = ExecLine::Start(
                send ? std::vector<std::string>{"rz", "-q"}
                     : std::vector<std::string>{"sz", "-q", (source.path / "n.bin").string()});
            ASSERT_TRUE(line);
            std::unique_ptr<TransferEngine> engine;
            if (send) {
                SenderOptions options;
                options.paths = {(source.path / "n.bin").string()};
                engine = std::make_unique<ZmodemSender>(store, options, NowMs());
            } else {
                engine = std::make_unique<ZmodemReceiver>(store, ReceiverOptions{}, NowMs());
            }
            uint64_t started = NowMs();
            PumpResult result = PumpEngine(*line, *engine, 60000, &toUs, &toPeer);
            for (int i = 0; i < 100 && line->CarrierDetected(); ++i)
                usleep(20000);
            line.reset();
            bool arrived = fs::exists(target.path / "n.bin");
            bool same = arrived && ReadFile(target.path / "n.bin") == content;
            printf("noise %g/%g seed %u %s: status %d, errors %d, %llu ms, %s\n", c.data, c.replies, c.seed,
                   send ? "us->rz" : "sz->us", result.status, engine->Progress().errors,
                   static_cast<unsigned long long>(NowMs() - started),
                   same ? "intact" : arrived ? "DIFFERENT" : "no file");
            if (result.status == kTransferSuccess) {
                EXPECT_TRUE(same) << c.data << " " << c.seed << " " << send;
                intact += same;
            } else if (!send) {
                EXPECT_FALSE(arrived);  // our receiver leaves nothing behind
            }
        }
    EXPECT_GE(intact, 4);
}
