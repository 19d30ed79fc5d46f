// Kermit payload throughput over pseudo-terminals with the data direction held
// to 960 bytes a second (a 9600 bit/s line). Each figure comes with its
// baseline from the same run: C-Kermit sending to C-Kermit through the same
// throttle.
//   Download/<kind>: kermit -i -s -> our receiver, against kermit -i -s -> kermit -r.
//   Upload/<kind>:   our sender -> kermit -r, against the same baseline.
// Counters: ours_of_line and ckermit_of_line are payload bytes a second as a
// fraction of 960.
#include <benchmark/benchmark.h>

#include "bench/TransferBenchSupport.h"
#include "tests/ulvport/transfer/LrzszPeer.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/KermitReceiver.h"
#include "ulvport/core/transfer/KermitSender.h"

using namespace ulvport;
using namespace ulvtest;

namespace {

constexpr double kLineRate = 960;
constexpr uint64_t kLimitMs = 600000;

kermit::SessionOptions AtLineRate()
{
    kermit::SessionOptions session;
    session.timing.lineBytesPerSecond = static_cast<uint32_t>(kLineRate);
    return session;
}

// Seconds taken, or -1 when the file did not arrive whole.
double Arrived(uint64_t start, const fs::path& target, const fs::path& file, bool success)
{
    double seconds = (NowMs() - start) / 1000.0;
    return success && ReadFile(target / file.filename()) == ReadFile(file) ? seconds : -1;
}

double CkermitToOurs(const fs::path& file)
{
    ScratchDir target;
    std::unique_ptr<ExecLine> peer =
        ExecLine::Start(std::vector<std::string>{"kermit", "-q", "-i", "-s", file.string()});
    DiskFileStore store;
    kermit::ReceiverOptions options;
    options.session = AtLineRate();
    uint64_t start = NowMs();
    kermit::KermitReceiver receiver(store, options, start);
    int status = PumpThrottled(*peer, receiver, 0, kLineRate, kLimitMs);
    return Arrived(start, target.path, file, status == kTransferSuccess);
}

double OursToCkermit(const fs::path& file)
{
    ScratchDir target;
    std::unique_ptr<ExecLine> peer = ExecLine::Start(std::vector<std::string>{"kermit", "-q", "-r"});
    DiskFileStore store;
    kermit::SenderOptions options;
    options.paths = {file.string()};
    options.session = AtLineRate();
    uint64_t start = NowMs();
    kermit::KermitSender sender(store, options, start);
    int status = PumpThrottled(*peer, sender, kLineRate, 0, kLimitMs);
    for (int i = 0; i < 200 && peer->CarrierDetected(); ++i)
        usleep(10000);
    return Arrived(start, target.path, file, status == kTransferSuccess);
}

double CkermitToCkermit(const fs::path& file)
{
    ScratchDir target;
    std::unique_ptr<ExecLine> sender =
        ExecLine::Start(std::vector<std::string>{"kermit", "-q", "-i", "-s", file.string()});
    std::unique_ptr<ExecLine> receiver = ExecLine::Start(std::vector<std::string>{"kermit", "-q", "-r"});
    uint64_t start = NowMs();
    ulvbench::Relay(*sender, *receiver, kLineRate, kLimitMs);
    for (int i = 0; i < 200 && receiver->CarrierDetected(); ++i)
        usleep(10000);
    return Arrived(start, target.path, file, true);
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
