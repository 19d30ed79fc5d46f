// Kermit through a noisy relay against gkermit and C-Kermit, both ways: a
// transfer may fail, it never reports success with content other than the
// sender's, and our receiver leaves no partial file.
#include <gtest/gtest.h>

#include "KermitPeer.h"

using namespace ulvport;
using namespace ulvtest;

TEST(KermitNoise, NoisyRelayNeverPassesWrongContent)
{
    struct NoiseCase { double data; double replies; uint32_t seed; };
    const NoiseCase cases[] = {{1e-4, 0, 1}, {1e-3, 0, 2}, {1e-3, 1e-4, 3}};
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
                    run = SendKermitTo(peer.receive, {(source.path / "n.bin").string()}, {}, &toUs, &toPeer, 90000);
                } else {
                    std::vector<std::string> command = peer.send;
                    command.push_back((source.path / "n.bin").string());
                    run = ReceiveKermitFrom(command, {}, &toUs, &toPeer, 90000);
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
    EXPECT_GE(intact, 8);
}
