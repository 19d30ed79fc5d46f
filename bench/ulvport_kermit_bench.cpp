// Kermit payload throughput over a 960 bytes/s line (a 9600 bit/s line) in
// both directions, on the line model the transfer benches share
// (bench/LinePath.h: each end on its own pseudo-terminal, one relay, no time
// banked while the line is idle). Each figure comes with its baseline from
// the same run: C-Kermit sending to C-Kermit on the same line model. The time
// is until the received file stands whole.
//   Download/<kind>: kermit -i -s -> our receiver, against kermit -i -s -> kermit -r.
//   Upload/<kind>:   our sender -> kermit -r, against the same baseline.
// Counters: ours_of_line and ckermit_of_line are payload bytes a second as a
// fraction of 960.
#include <benchmark/benchmark.h>

#include "bench/LinePath.h"
#include "bench/TransferBenchSupport.h"
#include "tests/ulvport/transfer/LinePump.h"
#include "tests/ulvport/transfer/LrzszPeer.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/KermitReceiver.h"
#include "ulvport/core/transfer/KermitSender.h"

using namespace ulvport;
using namespace ulvtest;
using namespace ulvbench;

namespace {

constexpr double kLineRate = 960;
constexpr uint64_t kLimitMs = 600000;

kermit::SessionOptions AtLineRate()
{
    kermit::SessionOptions session;
    session.timing.lineBytesPerSecond = static_cast<uint32_t>(kLineRate);
    return session;
}

bool SameFile(const fs::path& a, const fs::path& b) { return ReadFile(a) == ReadFile(b); }

// Seconds until the received file stood whole, or -1 when it did not arrive intact.
double CkermitToOurs(const fs::path& file)
{
    ScratchDir target;
    Path path(kLineRate);
    CompletionWatch whole(target.path / file.filename(), fs::file_size(file));
    pid_t peer = path.StartFar({"kermit", "-q", "-i", "-s", file.string()});
    DiskFileStore store;
    kermit::ReceiverOptions options;
    options.session = AtLineRate();
    kermit::KermitReceiver receiver(store, options, NowMs());
    FdLine line(path.NearFd());
    int status = PumpEngine(line, receiver, kLimitMs).status;
    const double seconds = whole.Seconds();
    EndWithin(peer, 5000);
    return status == kTransferSuccess && SameFile(target.path / file.filename(), file) ? seconds : -1;
}

double OursToCkermit(const fs::path& file)
{
    ScratchDir target;
    Path path(kLineRate);
    CompletionWatch whole(target.path / file.filename(), fs::file_size(file));
    pid_t peer = path.StartFar({"kermit", "-q", "-r"});
    DiskFileStore store;
    kermit::SenderOptions options;
    options.paths = {file.string()};
    options.session = AtLineRate();
    kermit::KermitSender sender(store, options, NowMs());
    FdLine line(path.NearFd());
    int status = PumpEngine(line, sender, kLimitMs).status;
    whole.WaitWhileRunning(peer);
    const double seconds = whole.Seconds();
    EndWithin(peer, 5000);
    return status == kTransferSuccess && SameFile(target.path / file.filename(), file) ? seconds : -1;
}

double CkermitToCkermit(const fs::path& file)
{
    ScratchDir target;
    Path path(kLineRate);
    CompletionWatch whole(target.path / file.filename(), fs::file_size(file));
    pid_t sender = path.StartFar({"kermit", "-q", "-i", "-s", file.string()});
    pid_t receiver = path.StartNear({"kermit", "-q", "-r"});
    whole.WaitWhileRunning(receiver);
    const double seconds = whole.Seconds();
    EndWithin(receiver, 5000);
    EndWithin(sender, 5000);
    return SameFile(target.path / file.filename(), file) ? seconds : -1;
}

template <typename Ours>
void Compare(benchmark::State& state, bool text, size_t size, Ours ours)
{
    ScratchDir source;
    fs::path file = source.path / (text ? "page.htm" : "random.bin");
    WriteFile(file, text ? PageText(size) : RandomContent(size, 1));
    double oursSeconds = 0, theirSeconds = 0;
    bool allIntact = true;
    for (auto _ : state) {
        double a = ours(file);
        double b = CkermitToCkermit(file);
        allIntact = allIntact && a > 0 && b > 0;
        oursSeconds += a;
        theirSeconds += b;
        state.SetIterationTime(a > 0 ? a : 0);
    }
    double runs = static_cast<double>(state.iterations());
    double oursRate = allIntact ? runs * size / oursSeconds : 0;
    double theirRate = allIntact ? runs * size / theirSeconds : 0;
    state.counters["ours_of_line"] = oursRate / kLineRate;
    state.counters["ckermit_of_line"] = theirRate / kLineRate;
    state.counters["ours_vs_ckermit"] = theirRate > 0 ? oursRate / theirRate : 0;
}

void Download(benchmark::State& state, bool text, size_t size) { Compare(state, text, size, CkermitToOurs); }
void Upload(benchmark::State& state, bool text, size_t size) { Compare(state, text, size, OursToCkermit); }

} // namespace

BENCHMARK_CAPTURE(Download, Download/random, false, 50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Download, Download/text, true, 50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Upload, Upload/random, false, 50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Upload, Upload/text, true, 50000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
