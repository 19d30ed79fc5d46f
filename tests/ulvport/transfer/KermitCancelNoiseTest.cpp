// Cancels from our side with the peer started in a shell, and a noisy relay,
// against gkermit and C-Kermit: a transfer may fail, it never reports success
// with content other than the sender's, our receiver leaves no partial file,
// and the shell answers again afterwards.
#include <gtest/gtest.h>

#include "KermitPeer.h"
#include "ShellOnLine.h"

using namespace ulvport;
using namespace ulvtest;

TEST(KermitCancel, OurReceiverCancelsShellComesBackNoPartialFile)
{
    for (const char* peer : {"gkermit", "kermit"}) {
        ScratchDir source;
        WriteFile(source.path / "big.bin", RandomContent(4 << 20, 1));
        ScratchDir target;
        std::unique_ptr<ExecLine> shell = StartShell();
        ASSERT_TRUE(shell);
        Type(*shell, std::string(peer) + " -i -s " + (source.path / "big.bin").string() + "\n");
        std::string seen;
        ASSERT_TRUE(WaitForText(*shell, "READY TO SEND", seen)) << peer;
        DiskFileStore store;
        kermit::KermitReceiver receiver(store, {}, NowMs());
        PumpResult result = PumpEngine(*shell, receiver, 30000, nullptr, nullptr,
                                       CancelAfter(100000, kTransferCancelledByProgram));
        EXPECT_EQ(result.status, kTransferCancelledByProgram) << peer;
        EXPECT_TRUE(target.Files().empty()) << peer;
        EXPECT_TRUE(ShellAnswers(*shell)) << peer;
    }
}

TEST(KermitCancel, OurSenderCancelsShellComesBack)
{
    for (const char* peer : {"gkermit", "kermit"}) {
        ScratchDir source;
        WriteFile(source.path / "big.bin", RandomContent(4 << 20, 3));
        ScratchDir target;
        std::unique_ptr<ExecLine> shell = StartShell();
        ASSERT_TRUE(shell);
        Type(*shell, std::string(peer) + " -r\n");
        std::string seen;
        ASSERT_TRUE(WaitForText(*shell, "RECEIVE", seen)) << peer;
        DiskFileStore store;
        kermit::SenderOptions options;
        options.paths = {(source.path / "big.bin").string()};
        kermit::KermitSender sender(store, options, NowMs());
        PumpResult result = PumpEngine(*shell, sender, 30000, nullptr, nullptr,
                                       CancelAfter(100000, kTransferCancelledByUser));
        EXPECT_EQ(result.status, kTransferCancelledByUser) << peer;
        EXPECT_TRUE(ShellAnswers(*shell)) << peer;
    }
}

TEST(KermitNoise, NoisyRelayNeverPassesWrongContent)
{
    struct NoiseCase { double data; double replies; uint32_t seed; };
    const NoiseCase cases[] = {{1e-4, 0, 1}, {3e-4, 1e-4, 2}};
    struct Peer { const char* name; std::vector<std::string> send; std::vector<std::string> receive; };
    const Peer peers[] = {{"gkermit", {"gkermit", "-q", "-i", "-s"}, {"gkermit", "-q", "-r"}},
                          {"C-Kermit", {"kermit", "-q", "-i", "-s"}, {"kermit", "-q", "-r"}}};
    const std::string content = RandomContent(30000, 99);
    int intact = 0;
    for (const Peer& peer : peers)
        for (const NoiseCase& c : cases)
            for (bool send : {false, true}) {
                ScratchDir source;
                WriteFile(source.path / "n.bin", content);
                ScratchDir target;
                // Data flows to us when the peer sends, to the peer when we send.
                NoisyChannel toUs(send ? c.replies : c.data, c.seed), toPeer(send ? c.data : c.replies, c.seed + 50);
                KermitRun run;
                if (send) {
                    run = SendKermitTo(peer.receive, {(source.path / "n.bin").string()}, {}, &toUs, &toPeer, 60000);
                } else {
                    std::vector<std::string> command = peer.send;
                    command.push_back((source.path / "n.bin").string());
                    run = ReceiveKermitFrom(command, {}, &toUs, &toPeer, 60000);
                }
                bool arrived = fs::exists(target.path / "n.bin");
                bool same = arrived && ReadFile(target.path / "n.bin") == content;
                printf("%s noise %g/%g seed %u %s: status %d, %llu ms, %s\n", peer.name, c.data, c.replies, c.seed,
                       send ? "us->peer" : "peer->us", run.status, static_cast<unsigned long long>(run.elapsedMs),
                       same ? "intact" : arrived ? "DIFFERENT" : "no file");
                if (run.status == kTransferSuccess) {
                    EXPECT_TRUE(same) << peer.name << " " << c.data << " " << c.seed << " " << send;
                    intact += same;
                } else if (!send) {
                    EXPECT_FALSE(arrived) << peer.name;  // our receiver leaves nothing behind
                }
            }
    EXPECT_GE(intact, 6);  // light noise is recovered from
}
