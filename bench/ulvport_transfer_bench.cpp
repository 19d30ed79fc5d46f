// ZMODEM throughput over pseudo-terminals. Each figure comes with its baseline
// from the same run: lrzsz's rz receiving from the same sz through the same
// kind of relay.
//   Fast/<kind>:     5 MB, sz -> our receiver and sz -> rz, no throttle.
//   Throttled/<kind>: 50 KB, the sz -> receiver direction held to 960 bytes/s.
//   Upload/<kind>:   5 MB, our sender -> rz against sz -> rz.
#include <benchmark/benchmark.h>

#include "bench/LineThrottle.h"
#include "tests/ulvport/transfer/LrzszPeer.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/ZmodemReceiver.h"
#include "ulvport/core/transfer/ZmodemSender.h"

using namespace ulvport;
using namespace ulvtest;
using ulvbench::Relay;
using ulvbench::Throttle;

namespace {

// A page of HTML, as the browser fetches them.
std::string PageText(size_t size)
{
    std::string text = "<html><head><title>Bench page</title></head><body>\n";
    for (int line = 0; text.size() < size; ++line)
        text += "<p>Paragraph " + std::to_string(line) +
                ": the quick brown fox jumps over the lazy dog, <a href=\"next.htm\">next</a>.</p>\n";
    text.resize(size);
    return text;
}

// Our receiver fed from sz through a throttle; returns seconds taken.
double SzToOurs(const fs::path& file, double rate)
{
    ScratchDir target;
    std::unique_ptr<ExecLine> sz = ExecLine::Start(std::vector<std::string>{"sz", "-q", file.string()});
    DiskFileStore store;
    zmodem::ReceiverOptions options;
    uint64_t start = NowMs();
    zmodem::ZmodemReceiver receiver(store, options, start);
    Throttle throttle(rate);
    std::string out;
    while (!receiver.Finished() && NowMs() - start < 600000) {
        if (out.empty())
            out = receiver.TakeOutput(65536, NowMs());
        size_t allowed = std::min<size_t>(16384, throttle.Allowance());
        short wanted = static_cast<short>((allowed > 0 ? POLLIN : 0) | (out.empty() ? 0 : POLLOUT));
        pollfd waiter{sz->PollFd(), wanted, 0};
        poll(&waiter, 1, 5);
        if (!out.empty()) {
            long n = sz->Write(reinterpret_cast<const uint8_t*>(out.data()), out.size());
            if (n > 0)
                out.erase(0, static_cast<size_t>(n));
        }
        // Like the comm object: a few reads per wake-up.
        for (int round = 0; round < 8 && allowed > 0 && (waiter.revents & (POLLIN | POLLHUP)); ++round) {
            uint8_t buffer[16384];
            long n = sz->Read(buffer, allowed);
            if (n < 0)
                receiver.LineLost(NowMs());
            if (n <= 0)
                break;
            throttle.Spent(static_cast<size_t>(n));
            receiver.Receive(buffer, static_cast<size_t>(n), NowMs());
            allowed = std::min<size_t>(16384, throttle.Allowance());
        }
        receiver.Tick(NowMs());
    }
    double seconds = (NowMs() - start) / 1000.0;
    bool intact = receiver.Status() == kTransferSuccess && ReadFile(target.path / file.filename()) == ReadFile(file);
    return intact ? seconds : -1;
}

double SzToRz(const fs::path& file, double rate)
{
    ScratchDir target;
    std::unique_ptr<ExecLine> sz = ExecLine::Start(std::vector<std::string>{"sz", "-q", file.string()});
    std::unique_ptr<ExecLine> rz = ExecLine::Start(std::vector<std::string>{"rz", "-q"});
    uint64_t start = NowMs();
    Relay(*sz, *rz, rate, 600000);
    double seconds = (NowMs() - start) / 1000.0;
    for (int i = 0; i < 100 && rz->CarrierDetected(); ++i)
        usleep(10000);
    return ReadFile(target.path / file.filename()) == ReadFile(file) ? seconds : -1;
}

// Runs ours and the lrzsz baseline alternately; the figures are over all
// iterations (seconds summed), a failed run counting as no throughput.
template <typename Ours, typename Theirs>
void RunPair(benchmark::State& state, size_t size, double rate, Ours ours, Theirs theirs)
{
    double oursSeconds = 0, theirSeconds = 0;
    bool allIntact = true;
    int runs = 0;
    for (auto _ : state) {
        double a = ours();
        double b = theirs();
        allIntact = allIntact && a > 0 && b > 0;
        oursSeconds += a;
        theirSeconds += b;
        ++runs;
        state.SetIterationTime(a > 0 ? a : 0);
    }
    double oursRate = allIntact ? runs * size / oursSeconds : 0;
    double theirRate = allIntact ? runs * size / theirSeconds : 0;
    state.counters["ours_Bps"] = oursRate;
    state.counters["lrzsz_Bps"] = theirRate;
    state.counters["ours_vs_lrzsz"] = theirRate > 0 ? oursRate / theirRate : 0;
    if (rate > 0) {
        state.counters["ours_of_line"] = oursRate / rate;
        state.counters["lrzsz_of_line"] = theirRate / rate;
    }
}

double OursToRz(const fs::path& file)
{
    ScratchDir target;
    std::unique_ptr<ExecLine> rz = ExecLine::Start(std::vector<std::string>{"rz", "-q"});
    DiskFileStore store;
    zmodem::SenderOptions options;
    options.paths = {file.string()};
    uint64_t start = NowMs();
    zmodem::ZmodemSender sender(store, options, start);
    PumpEngine(*rz, sender, 600000);
    double seconds = (NowMs() - start) / 1000.0;
    for (int i = 0; i < 100 && rz->CarrierDetected(); ++i)
        usleep(10000);
    return sender.Status() == kTransferSuccess && ReadFile(target.path / file.filename()) == ReadFile(file) ? seconds : -1;
}

void Upload(benchmark::State& state, bool text, size_t size)
{
    ScratchDir source;
    fs::path file = source.path / (text ? "page.txt" : "random.bin");
    WriteFile(file, text ? PageText(size) : RandomContent(size, 1));
    RunPair(state, size, 0, [&] { return OursToRz(file); }, [&] { return SzToRz(file, 0); });
}

void Compare(benchmark::State& state, bool text, size_t size, double rate)
{
    ScratchDir source;
    fs::path file = source.path / (text ? "page.txt" : "random.bin");
    WriteFile(file, text ? PageText(size) : RandomContent(size, 1));
    RunPair(state, size, rate, [&] { return SzToOurs(file, rate); }, [&] { return SzToRz(file, rate); });
}

} // namespace

BENCHMARK_CAPTURE(Compare, Fast/random, false, 5 << 20, 0.0)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, Fast/text, true, 5 << 20, 0.0)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Compare, Throttled/text, true, 50000, 960.0)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Upload, Upload/random, false, 5 << 20)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Upload, Upload/text, true, 5 << 20)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
