// Kermit against gkermit and C-Kermit on a pseudo-terminal, both directions:
// empty, one byte, 1 MB random and a name with spaces, each as the user would
// start the peer by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "KermitPeer.h"

using namespace ulvport;
using namespace ulvtest;

namespace {

struct SourceFile {
    const char* label;
    std::string name;
    std::string content;
};

std::vector<SourceFile> Files()
{
    return {{"empty", "empty.dat", ""},
            {"one byte", "one.dat", "x"},
            {"1 MB random", "random.bin", RandomContent(1 << 20, 42)},
            {"name with spaces", "my page file.htm", TextContent(30000)}};
}

struct Peer {
    const char* name;
    std::vector<std::string> send;     // followed by the file
    std::vector<std::string> receive;  // run in the directory the file lands in
    // Whether the peer keeps names as they are when sending and receiving;
    // otherwise it turns spaces into underscores.
    bool sendsLiteralNames;
    bool receivesLiteralNames;
};

std::string Landed(const std::string& name, bool literal)
{
    std::string landed = name;
    if (!literal)
        std::replace(landed.begin(), landed.end(), ' ', '_');
    return landed;
}

std::vector<Peer> Peers()
{
    return {{"gkermit", {"gkermit", "-s"}, {"gkermit", "-r"}, false, true},
            {"gkermit binary, literal names", {"gkermit", "-i", "-P", "-s"}, {"gkermit", "-P", "-r"}, true, true},
            {"C-Kermit", {"kermit", "-s"}, {"kermit", "-r"}, false, false}};
}

} // namespace

TEST(KermitPeers, PeerSendsToOurReceiver)
{
    for (const Peer& peer : Peers()) {
        for (const SourceFile& file : Files()) {
            ScratchDir source;
            WriteFile(source.path / file.name, file.content);
            ScratchDir target;
            std::vector<std::string> command = peer.send;
            command.push_back((source.path / file.name).string());
            KermitRun run = ReceiveKermitFrom(command);
            EXPECT_EQ(run.status, kTransferSuccess) << peer.name << ": " << file.label;
            std::string landed = Landed(file.name, peer.sendsLiteralNames);
            ASSERT_TRUE(fs::exists(target.path / landed)) << peer.name << ": " << file.label;
            EXPECT_TRUE(ReadFile(target.path / landed) == file.content) << peer.name << ": " << file.label;
            EXPECT_EQ(target.Files().size(), 1u) << peer.name << ": " << file.label;
        }
    }
}

TEST(KermitPeers, OurSenderToPeer)
{
    for (const Peer& peer : Peers()) {
        for (const SourceFile& file : Files()) {
            ScratchDir source;
            WriteFile(source.path / file.name, file.content);
            ScratchDir target;
            KermitRun run = SendKermitTo(peer.receive, {(source.path / file.name).string()});
            EXPECT_EQ(run.status, kTransferSuccess) << peer.name << ": " << file.label;
            std::vector<std::string> landed = target.Files();
            ASSERT_EQ(landed.size(), 1u) << peer.name << ": " << file.label;
            EXPECT_EQ(landed[0], Landed(file.name, peer.receivesLiteralNames)) << peer.name << ": " << file.label;
            EXPECT_TRUE(ReadFile(target.path / landed[0]) == file.content) << peer.name << ": " << file.label;
        }
    }
}
