// XMODEM (checksum, CRC, 1K), YMODEM and YMODEM-G against Debian's lrzsz on a
// pseudo-terminal, both directions: sx and sb send to our receiver (banner
// and all), our sender sends to rx and rb; then the same through a noisy relay.
#include <gtest/gtest.h>

#include "LrzszPeer.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/XmodemReceiver.h"
#include "ulvport/core/transfer/XmodemSender.h"

using namespace ulvport;
using namespace ulvport::xmodem;
using namespace ulvtest;

namespace {

struct Peer {
    Variant variant;
    const char* label;
    std::vector<std::string> sender;    // + the path
    std::vector<std::string> receiver;  // + the name for XMODEM
};

// lrzsz's rb has no YMODEM-G: our sender follows its "C" into plain YMODEM.
const Peer kPeers[] = {
    {Variant::Checksum, "checksum", {"sx", "-q"}, {"rx", "-q"}},
    {Variant::Crc, "crc", {"sx", "-q"}, {"rx", "-c", "-q"}},
    {Variant::OneK, "1k", {"sx", "-k", "-q"}, {"rx", "-c", "-q"}},
    {Variant::Ymodem, "ymodem", {"sb", "-q"}, {"rb", "-q"}},
    {Variant::YmodemG, "ymodem-g", {"sb", "-q"}, {"rb", "-q"}},
};

struct Content {
    const char* label;
    std::string name;
    std::string data;
};

std::vector<Content> Contents()
{
    return {
        {"empty", "empty.dat", ""},
        {"one byte", "one.dat", "x"},
        {"1 MB random", "random.bin", RandomContent(1 << 20, 42)},
        {"name with spaces", "my page file.htm", TextContent(3000)},
    };
}

// XMODEM carries no size: the last block arrives with its padding.
std::string Expected(Variant variant, const std::string& data)
{
    if (IsBatch(variant) || data.size() % 128 == 0)
        return data;
    return data + std::string(128 - data.size() % 128, '\x1a');
}

void WaitForExit(ExecLine& line)
{
    for (int i = 0; i < 250 && line.CarrierDetected(); ++i)
        usleep(20000);
}

int ReceiveFrom(const Peer& peer, const fs::path& file, const std::string& storeAs, NoisyChannel* toUs = nullptr,
                NoisyChannel* toPeer = nullptr, std::string* lastError = nullptr)
{
    std::vector<std::string> command = peer.sender;
    command.push_back(file.string());
    std::unique_ptr<ExecLine> line = ExecLine::Start(command);
    if (!line)
        return -100;
    DiskFileStore store;
    ReceiverOptions options;
    options.variant = peer.variant;
    if (!IsBatch(peer.variant))
        options.firstFileName = storeAs;
    XmodemReceiver receiver(store, options, NowMs());
    int status = PumpEngine(*line, receiver, 120000, toUs, toPeer).status;
    if (lastError)
        *lastError = receiver.Progress().lastError;
    return status;
}

int SendTo(const Peer& peer, const fs::path& file, NoisyChannel* toUs = nullptr, NoisyChannel* toPeer = nullptr)
{
    std::vector<std::string> command = peer.receiver;
    if (!IsBatch(peer.variant))
        command.push_back(file.filename().string());
    std::unique_ptr<ExecLine> line = ExecLine::Start(command);
    if (!line)
        return -100;
    DiskFileStore store;
    SenderOptions options;
    options.variant = peer.variant;
    options.paths = {file.string()};
    XmodemSender sender(store, options, NowMs());
    int status = PumpEngine(*line, sender, 120000, toUs, toPeer).status;
    if (sender.Progress().errors > 0)
        printf("sender: %d errors, last: %s\n", sender.Progress().errors, sender.Progress().lastError.c_str());
    WaitForExit(*line);  // the peer renames its file into place as it leaves
    return status;
}

} // namespace

namespace {

// Every peer and content of the lists in one direction: true sends to lrzsz.
void TransferEveryCase(bool send)
{
    for (const Peer& peer : kPeers)
        for (const Content& c : Contents()) {
            SCOPED_TRACE(std::string(peer.label) + ": " + c.label);
            ScratchDir source;
            WriteFile(source.path / c.name, c.data);
            ScratchDir target;
            uint64_t started = NowMs();
            EXPECT_EQ(send ? SendTo(peer, source.path / c.name) : ReceiveFrom(peer, source.path / c.name, c.name),
                      kTransferSuccess);
            printf("%s, %s: %llu ms\n", peer.label, c.label, static_cast<unsigned long long>(NowMs() - started));
            ASSERT_TRUE(fs::exists(target.path / c.name));
            EXPECT_TRUE(ReadFile(target.path / c.name) == Expected(peer.variant, c.data));
            if (!send)
                EXPECT_EQ(target.Files().size(), 1u) << "no temporary left behind";
        }
}

} // namespace

TEST(XmodemLrzsz, LrzszSendersToOurReceiver)
{
    TransferEveryCase(false);
}

TEST(XmodemLrzsz, OurSenderToLrzszReceivers)
{
    TransferEveryCase(true);
}

// sb's block 0 names the file; ours makes it a bare name.
TEST(XmodemLrzsz, YmodemNamesFromTheHostLandAsBareNames)
{
    ScratchDir source;
    fs::create_directories(source.path / "a" / "b");
    WriteFile(source.path / "x", "top");
    ScratchDir target;
    const Peer shell = {Variant::Ymodem, "ymodem", {"sh", "-c"}, {}};
    std::string script = "cd " + (source.path / "a" / "b").string() + " && exec sb -q -f ../../x";
    std::unique_ptr<ExecLine> line = ExecLine::Start(std::vector<std::string>{"sh", "-c", script});
    ASSERT_TRUE(line);
    DiskFileStore store;
    ReceiverOptions options;
    options.variant = shell.variant;
    XmodemReceiver receiver(store, options, NowMs());
    EXPECT_EQ(PumpEngine(*line, receiver).status, kTransferSuccess);
    EXPECT_EQ(target.Files(), std::vector<std::string>{"x"});
    EXPECT_EQ(ReadFile(target.path / "x"), "top");
}

// The relay damages bytes both ways. A transfer may fail; it never reports
// success with content other than the sender's, and a failed receive leaves
// no file. YMODEM-G has no way to repeat a block: it fails at the first one.
TEST(XmodemLrzsz, NoisyRelayNeverPassesWrongContent)
{
    const std::string content = RandomContent(8000, 99);
    for (const Peer& peer : kPeers)
        for (double rate : {1e-4, 1e-3})
            for (bool send : {false, true}) {
                SCOPED_TRACE(std::string(peer.label) + " " + std::to_string(rate) + (send ? " us->peer" : " peer->us"));
                ScratchDir source;
                WriteFile(source.path / "n.bin", content);
                ScratchDir target;
                uint32_t seed = static_cast<uint32_t>(rate * 1e5) + static_cast<uint32_t>(peer.variant) * 10;
                NoisyChannel toUs(send ? rate / 10 : rate, seed), toPeer(send ? rate : rate / 10, seed + 50);
                std::string lastError;
                int status = send ? SendTo(peer, source.path / "n.bin", &toUs, &toPeer)
                                  : ReceiveFrom(peer, source.path / "n.bin", "n.bin", &toUs, &toPeer, &lastError);
                bool arrived = fs::exists(target.path / "n.bin");
                bool same = arrived && ReadFile(target.path / "n.bin") == Expected(peer.variant, content);
                printf("%s %g %s: status %d, %s %s\n", peer.label, rate, send ? "us->peer" : "peer->us", status,
                       same ? "intact" : arrived ? "DIFFERENT" : "no file", lastError.c_str());
                if (status == kTransferSuccess)
                    EXPECT_TRUE(same);
                else if (!send)
                    EXPECT_FALSE(arrived);
                if (!send && peer.variant == Variant::YmodemG && status != kTransferSuccess)
                    EXPECT_NE(lastError.find("YMODEM-G"), std::string::npos) << lastError;
            }
}
