// CompuServe B+ throughput, ours against ours: our terminal engine on one end
// of the relay the transfer tests use, the stand-in host program on the
// other, 960 bytes a second each way as on a 9600 bit/s line. Payload bytes
// a second as a fraction of the line's 960, for downloads and uploads of
// random bytes (quoting costs most there) and of text.
#include <benchmark/benchmark.h>

#include "tests/ulvport/transfer/LrzszPeer.h"
#include "ulvport/core/transfer/BPlusTerminal.h"
#include "ulvport/core/transfer/DiskFileStore.h"

using namespace ulvport;
using namespace ulvport::bplus;
using namespace ulvtest;

namespace {

constexpr uint32_t kLineRate = 960;

// Seconds one transfer took, or -1 when it failed or the file differs.
double OneTransfer(bool upload, const std::string& content)
{
    ScratchDir host, ours;
    const fs::path hostFile = host.path / "source", ourFile = ours.path / "payload";
    WriteFile(upload ? ourFile : hostFile, content);
    fs::current_path(host.path);
    std::vector<std::string> command = {"python3", ULV_LINE_RELAY, "--counts", (host.path / "counts").string(),
                                        "--rate", std::to_string(kLineRate), "--", ULV_BPLUS_HOST};
    if (upload)
        command.insert(command.end(), {"receive", "payload"});
    else
        command.insert(command.end(), {"send", hostFile.string(), "payload"});
    std::unique_ptr<ExecLine> line = ExecLine::Start(command);
    if (!line)
        return -1;
    DiskFileStore store(ours.path.string());
    TerminalOptions options;
    options.role = upload ? TerminalOptions::Role::Upload : TerminalOptions::Role::Download;
    options.timing.lineBytesPerSecond = kLineRate;
    uint64_t start = NowMs();
    BPlusTerminal terminal(store, options, start);
    PumpResult result = PumpEngine(*line, terminal, 600000);
    double seconds = (NowMs() - start) / 1000.0;
    for (int i = 0; i < 300 && line->CarrierDetected(); ++i)
        usleep(10000);
    bool same = ReadFile(upload ? host.path / "payload" : ourFile) == content;
    return result.status == kTransferSuccess && same ? seconds : -1;
}

void Throttled(benchmark::State& state, bool upload, bool text)
{
    const size_t size = 30000;
    const std::string content = text ? TextContent(size) : RandomContent(size, 5);
    double seconds = 0;
    bool intact = true;
    for (auto _ : state) {
        double taken = OneTransfer(upload, content);
        intact = intact && taken > 0;
        seconds += taken > 0 ? taken : 0;
        state.SetIterationTime(taken > 0 ? taken : 0);
    }
    double rate = intact && seconds > 0 ? state.iterations() * size / seconds : 0;
    state.counters["ours_Bps"] = rate;
    state.counters["ours_of_line"] = rate / kLineRate;
}

} // namespace

BENCHMARK_CAPTURE(Throttled, Download/random, false, false)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Throttled, Download/text, false, true)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Throttled, Upload/random, true, false)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Throttled, Upload/text, true, true)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
