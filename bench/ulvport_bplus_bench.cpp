// CompuServe B+ throughput, ours against ours: our terminal engine on one end
// of the line model the transfer benches share (bench/LinePath.h), the
// stand-in host program on the other, 960 bytes a second each way as on a
// 9600 bit/s line, no time banked while the line is idle. Payload bytes
// a second as a fraction of the line's 960, for downloads and uploads of
// random bytes (quoting costs most there) and of text.
#include <benchmark/benchmark.h>

#include "bench/LinePath.h"
#include "tests/ulvport/transfer/LinePump.h"
#include "tests/ulvport/transfer/LrzszPeer.h"
#include "ulvport/core/transfer/BPlusTerminal.h"
#include "ulvport/core/transfer/DiskFileStore.h"

using namespace ulvport;
using namespace ulvport::bplus;
using namespace ulvtest;
using namespace ulvbench;

namespace {

constexpr uint32_t kLineRate = 960;

// Seconds one transfer took, or -1 when it failed or the file differs.
double OneTransfer(bool upload, const std::string& content)
{
    ScratchDir host, ours;
    const fs::path hostFile = host.path / "source", ourFile = ours.path / "payload";
    WriteFile(upload ? ourFile : hostFile, content);
    fs::current_path(host.path);
    std::vector<std::string> command = {ULV_BPLUS_HOST};
    if (upload)
        command.insert(command.end(), {"receive", "payload"});
    else
        command.insert(command.end(), {"send", hostFile.string(), "payload"});
    Path path(kLineRate);
    const fs::path arrived = upload ? host.path / "payload" : ourFile;
    CompletionWatch whole(arrived, content.size());
    pid_t peer = path.StartFar(command);
    DiskFileStore store(ours.path.string());
    TerminalOptions options;
    options.role = upload ? TerminalOptions::Role::Upload : TerminalOptions::Role::Download;
    options.timing.lineBytesPerSecond = kLineRate;
    BPlusTerminal terminal(store, options, NowMs());
    FdLine line(path.NearFd());
    PumpResult result = PumpEngine(line, terminal, 600000);
    whole.WaitWhileRunning(peer);
    const double seconds = whole.Seconds();
    EndWithin(peer, 5000);
    bool same = ReadFile(arrived) == content;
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
