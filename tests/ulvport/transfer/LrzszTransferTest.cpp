// ZMODEM against Debian's lrzsz on a pseudo-terminal, both directions: sizes,
// contents and names of the list, batches, resume, cancels from either
// side, hostile names, and a noisy relay.
#include <gtest/gtest.h>

#include <csignal>

#include "LrzszPeer.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/ZmodemReceiver.h"
#include "ulvport/core/transfer/ZmodemSender.h"

using namespace ulvport;
using namespace ulvport::zmodem;
using namespace ulvtest;

namespace {

struct SourceFile {
    std::string name;
    std::string content;
};

std::vector<SourceFile> Files(std::initializer_list<SourceFile> files) { return files; }

struct Case {
    const char* label;
    std::vector<SourceFile> files;
};

std::vector<Case> TransferCases()
{
    return {
        {"empty", Files({{"empty.dat", ""}})},
        {"one byte", Files({{"one.dat", "x"}})},
        {"1 MB random", Files({{"random.bin", RandomContent(1 << 20, 42)}})},
        {"1 MB text", Files({{"text.txt", TextContent(1 << 20)}})},
        {"name with spaces", Files({{"my page file.htm", TextContent(3000)}})},
        {"batch of three", Files({{"a.htm", TextContent(2000)}, {"b.gif", RandomContent(50000, 7)},
                                  {"c.txt", ""}})},
    };
}

// Receives what `command` (sz) sends, starting the browser's way.
int ReceiveFromCommand(const std::vector<std::string>& command, ReceiverOptions options = {},
                       NoisyChannel* toUs = nullptr, NoisyChannel* toPeer = nullptr, uint64_t limitMs = 60000,
                       int64_t* moved = nullptr)
{
    std::unique_ptr<ExecLine> line = ExecLine::Start(command);
    if (!line)
        return -100;
    std::string early = ReadUntilZdle(*line);
    DiskFileStore store;
    options.zdleAlreadySeen = true;
    ZmodemReceiver receiver(store, options, NowMs());
    receiver.Receive(reinterpret_cast<const uint8_t*>(early.data()), early.size(), NowMs());
    int status = PumpEngine(*line, receiver, limitMs, toUs, toPeer).status;
    if (moved)
        *moved = receiver.Progress().sessionBytes;
    return status;
}

// Sends to rz running in the current directory; returns our status.
int SendToRz(const std::vector<std::string>& paths, bool resume = false, NoisyChannel* toUs = nullptr,
             NoisyChannel* toPeer = nullptr, uint64_t limitMs = 60000, int64_t* moved = nullptr)
{
    std::unique_ptr<ExecLine> line = ExecLine::Start(std::vector<std::string>{"rz", "-q"});
    if (!line)
        return -100;
    DiskFileStore store;
    SenderOptions options;
    options.paths = paths;
    options.resume = resume;
    ZmodemSender sender(store, options, NowMs());
    int status = PumpEngine(*line, sender, limitMs, toUs, toPeer).status;
    if (moved)
        *moved = sender.Progress().sessionBytes;
    // rz leaves once it has our "OO"; give it a moment to close its file.
    for (int i = 0; i < 100 && line->CarrierDetected(); ++i)
        usleep(20000);
    return status;
}

} // namespace

TEST(LrzszTransfer, SzToOurReceiver)
{
    for (const Case& c : TransferCases()) {
        ScratchDir source;
        std::vector<std::string> command = {"sz"};
        for (const SourceFile& file : c.files) {
            WriteFile(source.path / file.name, file.content);
            command.push_back((source.path / file.name).string());
        }
        ScratchDir target;
        EXPECT_EQ(ReceiveFromCommand(command), kTransferSuccess) << c.label;
        for (const SourceFile& file : c.files) {
            ASSERT_TRUE(fs::exists(target.path / file.name)) << c.label << ": " << file.name;
            EXPECT_TRUE(ReadFile(target.path / file.name) == file.content) << c.label << ": " << file.name;
        }
        EXPECT_EQ(target.Files().size(), c.files.size()) << c.label;  // no temporary left behind
    }
}

TEST(LrzszTransfer, OurSenderToRz)
{
    for (const Case& c : TransferCases()) {
        ScratchDir source;
        std::vector<std::string> paths;
        for (const SourceFile& file : c.files) {
            WriteFile(source.path / file.name, file.content);
            paths.push_back((source.path / file.name).string());
        }
        ScratchDir target;
        EXPECT_EQ(SendToRz(paths), kTransferSuccess) << c.label;
        for (const SourceFile& file : c.files) {
            ASSERT_TRUE(fs::exists(target.path / file.name)) << c.label << ": " << file.name;
            EXPECT_TRUE(ReadFile(target.path / file.name) == file.content) << c.label << ": " << file.name;
        }
    }
}

TEST(LrzszTransfer, ResumeBothWays)
{
    const std::string content = RandomContent(200000, 5);
    {
        ScratchDir source;
        WriteFile(source.path / "r.bin", content);
        ScratchDir target;
        WriteFile(target.path / "r.bin", content.substr(0, 80000));
        int64_t moved = 0;
        EXPECT_EQ(ReceiveFromCommand({"sz", "-r", (source.path / "r.bin").string()}, {}, nullptr, nullptr,
                                     60000, &moved),
                  kTransferSuccess);
        EXPECT_TRUE(ReadFile(target.path / "r.bin") == content);
        EXPECT_EQ(moved, 200000 - 80000);
    }
    {
        ScratchDir source;
        WriteFile(source.path / "r.bin", content);
        ScratchDir target;
        WriteFile(target.path / "r.bin", content.substr(0, 80000));
        int64_t moved = 0;
        EXPECT_EQ(SendToRz({(source.path / "r.bin").string()}, true, nullptr, nullptr, 60000, &moved),
                  kTransferSuccess);
        EXPECT_TRUE(ReadFile(target.path / "r.bin") == content);
        // rz restarts at the kilobyte boundary below what it holds.
        EXPECT_GE(moved, 200000 - 80000);
        EXPECT_LE(moved, 200000 - 80000 + 1024);
    }
}

TEST(LrzszTransfer, HostileNamesLandAsBareNames)
{
    ScratchDir source;
    fs::create_directories(source.path / "a" / "b");
    WriteFile(source.path / "x", "top");
    WriteFile(source.path / "t", "abs");
    ScratchDir target;
    // sz -f sends the path as given: "../../x" from a/b, and an absolute path.
    std::string script = "cd " + (source.path / "a" / "b").string() + " && exec sz -f ../../x " +
                         (source.path / "t").string();
    EXPECT_EQ(ReceiveFromCommand({"sh", "-c", script}), kTransferSuccess);
    EXPECT_EQ(ReadFile(target.path / "x"), "top");
    EXPECT_EQ(ReadFile(target.path / "t"), "abs");
    EXPECT_EQ(target.Files(), (std::vector<std::string>{"t", "x"}));
    EXPECT_FALSE(fs::exists(source.path / "a" / "x.new"));
}

TEST(LrzszTransfer, ExistingFileIsReplaced)
{
    ScratchDir source;
    WriteFile(source.path / "html3.htm", "new page");
    ScratchDir target;
    WriteFile(target.path / "html3.htm", "an older and longer page");
    EXPECT_EQ(ReceiveFromCommand({"sz", (source.path / "html3.htm").string()}), kTransferSuccess);
    EXPECT_EQ(ReadFile(target.path / "html3.htm"), "new page");
}

TEST(LrzszTransfer, MissingFileOnTheHostFailsCleanly)
{
    ScratchDir target;
    int status = ReceiveFromCommand({"sz", "/nonexistent/ulvane-file"}, {}, nullptr, nullptr, 30000);
    // sz's CANs end it (or, when its exit throws them away, the line does).
    EXPECT_TRUE(status == kTransferRemoteCancelled || status == kTransferLineLost) << status;
    EXPECT_TRUE(target.Files().empty());
}

// The sender's options change the frames: escaping of all control characters
// (ZSINIT), 16-bit CRCs, a window that asks for ZACKs (ZCRCQ).
TEST(LrzszTransfer, SzOptionsChangeTheFrames)
{
    const std::string data = RandomContent(100000, 21);
    for (const char* option : {"-e", "-o", "-w 4096", "-l 4096"}) {
        ScratchDir source;
        WriteFile(source.path / "o.bin", data);
        ScratchDir target;
        std::vector<std::string> command = {"sz"};
        std::string text = option;
        size_t blank = text.find(' ');
        command.push_back(text.substr(0, blank));
        if (blank != std::string::npos)
            command.push_back(text.substr(blank + 1));
        command.push_back((source.path / "o.bin").string());
        EXPECT_EQ(ReceiveFromCommand(command), kTransferSuccess) << option;
        EXPECT_TRUE(ReadFile(target.path / "o.bin") == data) << option;
    }
}

TEST(LrzszTransfer, RzAskingToEscapeAllControls)
{
    const std::string data = RandomContent(100000, 22);
    ScratchDir source;
    WriteFile(source.path / "e.bin", data);
    ScratchDir target;
    std::unique_ptr<ExecLine> line = ExecLine::Start(std::vector<std::string>{"rz", "-e", "-q"});
    ASSERT_TRUE(line);
    DiskFileStore store;
    SenderOptions options;
    options.paths = {(source.path / "e.bin").string()};
    ZmodemSender sender(store, options, NowMs());
    EXPECT_EQ(PumpEngine(*line, sender).status, kTransferSuccess);
    for (int i = 0; i < 100 && line->CarrierDetected(); ++i)
        usleep(20000);
    EXPECT_TRUE(ReadFile(target.path / "e.bin") == data);
}

// A fetch takes the asked-for file and the host's message files; sz is told to
// skip anything else and goes on with its next file.
TEST(LrzszTransfer, FetchPolicySkipsOtherNamesAndContinuesOnlyTheAskedFile)
{
    ReceiverOptions fetch;
    fetch.policy.acceptedNames = {"a.htm", "error.msg", "confirm.msg", "prompt.msg", "passwd.msg", "userpw.msg"};
    fetch.policy.resumeOnlyName = "a.htm";
    const std::string page = TextContent(30000);
    ScratchDir source;
    WriteFile(source.path / "index", "http://evil/ html9.htm\n");
    WriteFile(source.path / "a.htm", page);
    WriteFile(source.path / "error.msg", "Not found\nat all\n");
    WriteFile(source.path / "other.txt", "more");
    auto path = [&](const char* name) { return (source.path / name).string(); };
    {
        ScratchDir target;
        WriteFile(target.path / "index", "http://a/ html1.htm\n");
        EXPECT_EQ(ReceiveFromCommand({"sz", path("index"), path("a.htm"), path("other.txt"), path("error.msg")}, fetch),
                  kTransferSuccess);
        EXPECT_EQ(ReadFile(target.path / "index"), "http://a/ html1.htm\n");
        EXPECT_TRUE(ReadFile(target.path / "a.htm") == page);
        EXPECT_EQ(ReadFile(target.path / "error.msg"), "Not found\nat all\n");
        EXPECT_EQ(target.Files(), (std::vector<std::string>{"a.htm", "error.msg", "index"}));
    }
    {
        ScratchDir target;
        WriteFile(target.path / "a.htm", page.substr(0, 10000));
        WriteFile(target.path / "error.msg", "stale");
        int64_t moved = 0;
        EXPECT_EQ(ReceiveFromCommand({"sz", "-r", path("a.htm"), path("error.msg")}, fetch, nullptr, nullptr, 60000,
                                     &moved),
                  kTransferSuccess);
        EXPECT_TRUE(ReadFile(target.path / "a.htm") == page);
        EXPECT_EQ(ReadFile(target.path / "error.msg"), "Not found\nat all\n");
        EXPECT_EQ(moved, 20000 + 17);
    }
    {
        ScratchDir target;  // nothing the fetch asked for
        WriteFile(target.path / "index", "kept");
        EXPECT_EQ(ReceiveFromCommand({"sz", path("index"), path("other.txt")}, fetch), kTransferNothingReceived);
        EXPECT_EQ(target.Files(), std::vector<std::string>{"index"});
        EXPECT_EQ(ReadFile(target.path / "index"), "kept");
    }
}

// sz announces the size in its file header: a file over the limit is skipped
// with ZSKIP before its data, so the session ends at once and almost nothing
// crosses the line; the next session on the same host works as ever.
TEST(LrzszTransfer, AFileOverTheSizeLimitIsSkippedAndTheNextOneArrives)
{
    ReceiverOptions limited;
    limited.policy.acceptedNames = {"big.png", "small.png"};
    limited.policy.largestSize = 100000;
    const std::string big = RandomContent(2 << 20, 9);
    const std::string small = RandomContent(99000, 10);
    ScratchDir source;
    WriteFile(source.path / "big.png", big);
    WriteFile(source.path / "small.png", small);
    ScratchDir target;
    int64_t moved = -1;
    EXPECT_EQ(ReceiveFromCommand({"sz", (source.path / "big.png").string()}, limited, nullptr, nullptr, 60000, &moved),
              kTransferSkippedTooLarge);
    EXPECT_EQ(moved, 0);
    EXPECT_TRUE(target.Files().empty());
    EXPECT_EQ(ReceiveFromCommand({"sz", (source.path / "small.png").string()}, limited), kTransferSuccess);
    EXPECT_TRUE(ReadFile(target.path / "small.png") == small);
}
