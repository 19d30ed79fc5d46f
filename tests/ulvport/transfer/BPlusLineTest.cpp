// Our B+ terminal over a pseudo-terminal against the stand-in host program on
// its far side, both directions: empty, one byte, a megabyte of random bytes
// and a name with spaces; then through a relay that damages bytes both ways,
// where a transfer may fail but never passes wrong content as a success.
#include <gtest/gtest.h>

#include <cstdlib>

#include "LrzszPeer.h"
#include "NoisyChannel.h"
#include "ulvport/core/transfer/BPlusTerminal.h"
#include "ulvport/core/transfer/DiskFileStore.h"

using namespace ulvport;
using namespace ulvport::bplus;
using namespace ulvtest;

namespace {

std::string HostProgram()
{
    const char* binary = std::getenv("ULV_BINARY_DIR");
    return std::string(binary ? binary : ".") + "/test-tools/ulv_bplus_host";
}

struct LineRun {
    int status = kTransferRunning;
    int errors = 0;
};

// The host program runs in `hostDir`; our files are in `ourDir`.
LineRun Transfer(bool upload, const std::string& name, const fs::path& hostDir, const fs::path& ourDir,
             NoisyChannel* toUs = nullptr, NoisyChannel* toHost = nullptr, const char* timeoutMs = "10000")
{
    fs::path previous = fs::current_path();
    fs::current_path(hostDir);
    std::vector<std::string> command = {HostProgram(), "--timeout", timeoutMs};
    if (upload) {
        command.insert(command.end(), {"receive", name});
    } else {
        command.insert(command.end(), {"send", (hostDir / "source").string(), name});
    }
    std::unique_ptr<ExecLine> line = ExecLine::Start(command);
    fs::current_path(previous);
    if (!line)
        return {};
    DiskFileStore store(ourDir.string());
    TerminalOptions options;
    options.role = upload ? TerminalOptions::Role::Upload : TerminalOptions::Role::Download;
    options.timing.replyTimeoutMs = std::stoul(timeoutMs);
    BPlusTerminal terminal(store, options, NowMs());
    PumpResult result = PumpEngine(*line, terminal, 120000, toUs, toHost);
    for (int i = 0; i < 200 && line->CarrierDetected(); ++i)
        usleep(10000);
    return {result.status, terminal.Progress().errors};
}

} // namespace

TEST(BPlusLine, DownloadsAndUploadsAgainstTheHostProgram)
{
    struct Case {
        size_t size;
        const char* name;
    };
    for (Case c : {Case{0, "empty"}, Case{1, "one"}, Case{1 << 20, "random.bin"}, Case{5000, "a name with spaces.txt"}})
        for (bool upload : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (upload ? " up" : " down"));
            ScratchDir host, ours;
            const std::string content = RandomContent(c.size, static_cast<uint32_t>(c.size) + 3);
            WriteFile((upload ? ours.path / c.name : host.path / "source"), content);
            LineRun run = Transfer(upload, c.name, host.path, ours.path);
            EXPECT_EQ(run.status, kTransferSuccess);
            EXPECT_TRUE(ReadFile((upload ? host.path : ours.path) / c.name) == content);
        }
}

TEST(BPlusLine, NoisyRelayNeverPassesWrongContent)
{
    struct NoiseCase {
        double data;
        double replies;
        uint32_t seed;
    };
    const NoiseCase cases[] = {{1e-4, 0, 1}, {1e-3, 0, 2}, {1e-3, 1e-4, 3}, {3e-3, 1e-3, 4}};
    const std::string content = RandomContent(30000, 77);
    int intact = 0;
    for (const NoiseCase& c : cases)
        for (bool upload : {false, true}) {
            ScratchDir host, ours;
            WriteFile((upload ? ours.path / "n.bin" : host.path / "source"), content);
            NoisyChannel toUs(upload ? c.replies : c.data, c.seed), toHost(upload ? c.data : c.replies, c.seed + 50);
            uint64_t started = NowMs();
            LineRun run = Transfer(upload, "n.bin", host.path, ours.path, &toUs, &toHost, "2000");
            fs::path arrivedAt = (upload ? host.path : ours.path) / "n.bin";
            bool arrived = fs::exists(arrivedAt);
            bool same = arrived && ReadFile(arrivedAt) == content;
            printf("noise %g/%g seed %u %s: status %d, errors %d, %llu ms, %s\n", c.data, c.replies, c.seed,
                   upload ? "us->host" : "host->us", run.status, run.errors,
                   static_cast<unsigned long long>(NowMs() - started),
                   same ? "intact" : arrived ? "DIFFERENT" : "no file");
            if (run.status == kTransferSuccess) {
                EXPECT_TRUE(same) << c.data << " " << c.seed << " " << upload;
                intact += same;
            } else if (!upload) {
                EXPECT_FALSE(arrived);  // our receiver leaves nothing behind
            }
        }
    EXPECT_GE(intact, 5);
}
