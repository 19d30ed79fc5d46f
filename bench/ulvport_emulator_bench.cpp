// Throughput of the terminal emulator on 50 MB of what a shell session sends
// (text lines, colours, cursor moves, erases, scroll regions, UTF-8), fed in
// 4 KB pieces as a line delivers them, against libvterm alone with the same
// screen settings. Prints MB/s of each and the emulator's share of libvterm's speed.

#include <benchmark/benchmark.h>

#include <vterm.h>

#include <cstdio>
#include <map>
#include <string>

#include "ulvport/core/emulator/TerminalEmulator.h"

namespace {

constexpr size_t kStreamBytes = 50u * 1000 * 1000;
constexpr size_t kPiece = 4096;

const std::string& MixedStream()
{
    static const std::string stream = [] {
        static const char* const kUnits[] = {
            "total 48\r\ndrwxr-xr-x  2 user users  4096 Dec 22 00:10 \x1b[01;34mbin\x1b[0m\r\n",
            "-rw-r--r--  1 user users 12034 Dec 22 00:11 notes.txt\r\n",
            "\x1b[H\x1b[2J\x1b[1;24r\x1b[7m  top - 00:12:01 up 1 day,  load average: 0.00\x1b[m\x1b[K\r\n",
            "\x1b[5;1H\x1b[K  PID USER      PR  NI    VIRT    RES  %CPU %MEM     TIME+ COMMAND\r\n",
            "\x1b[3;20r\x1b[20;1H\nscrolled line inside a region\x1b[r\x1b[24;1H",
            "caf\xc3\xa9 na\xc3\xafve \xe2\x94\x80\xe2\x94\x80 \xe4\xb8\xad\xe6\x96\x87 text\r\n",
            "\x1b(0lqqqqqqqqk\x1b(B \x1b[1;32mgreen\x1b[0m \x1b[38;5;208morange\x1b[m\r\n",
            "A plain line of running text as a program prints it, long enough to be typical.\r\n",
            "\x1b[12;40H\x1b[1K\x1b[2P\x1b[3@ins\x1b[10;1H\x1b[2L\x1b[M\r\n",
        };
        std::string out;
        out.reserve(kStreamBytes);
        for (size_t i = 0; out.size() < kStreamBytes; ++i)
            out += kUnits[(i * 7) % (sizeof kUnits / sizeof *kUnits)];
        out.resize(kStreamBytes);
        return out;
    }();
    return stream;
}

template <typename Feed>
void FeedInPieces(const std::string& stream, Feed&& feed)
{
    for (size_t at = 0; at < stream.size(); at += kPiece)
        feed(stream.data() + at, std::min(kPiece, stream.size() - at));
}

int CountDamage(VTermRect, void* user)
{
    ++*static_cast<long*>(user);
    return 1;
}

void BM_LibvtermAlone(benchmark::State& state)
{
    const std::string& stream = MixedStream();
    for (auto _ : state) {
        VTerm* vt = vterm_new(24, 80);
        vterm_set_utf8(vt, 1);
        VTermScreen* screen = vterm_obtain_screen(vt);
        VTermScreenCallbacks callbacks{};
        callbacks.damage = CountDamage;
        long damage = 0;
        vterm_screen_set_callbacks(screen, &callbacks, &damage);
        vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_SCROLL);
        vterm_screen_enable_altscreen(screen, 1);
        vterm_screen_reset(screen, 1);
        FeedInPieces(stream, [&](const char* bytes, size_t len) {
            vterm_input_write(vt, bytes, len);
            vterm_screen_flush_damage(screen);
        });
        benchmark::DoNotOptimize(damage);
        vterm_free(vt);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

void BM_Emulator(benchmark::State& state)
{
    const std::string& stream = MixedStream();
    const auto emulation = static_cast<ulvport::Emulation>(state.range(0));
    for (auto _ : state) {
        ulvport::TerminalEmulator emulator;
        emulator.SetEmulation(emulation);
        FeedInPieces(stream, [&](const char* bytes, size_t len) {
            emulator.Feed(std::string_view(bytes, len));
            benchmark::DoNotOptimize(emulator.TakeDamage());
        });
        benchmark::DoNotOptimize(emulator.TakeOutput());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stream.size()));
}

BENCHMARK(BM_LibvtermAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Emulator)->Name("BM_Emulator/vt100")->Arg(static_cast<int>(ulvport::Emulation::Vt100))
    ->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Emulator)->Name("BM_Emulator/ansi")->Arg(static_cast<int>(ulvport::Emulation::Ansi))
    ->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps every run's byte rate so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            auto rate = run.counters.find("bytes_per_second");
            if (rate != run.counters.end())
                m_rates[run.benchmark_name()] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> m_rates;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto rate = [&](const std::string& prefix) {
        for (const auto& [name, value] : reporter.m_rates)
            if (name.rfind(prefix, 0) == 0)
                return value / 1e6;
        return 0.0;
    };
    const double floor = rate("BM_LibvtermAlone");
    for (const char* name : {"BM_Emulator/vt100", "BM_Emulator/ansi"}) {
        const double ours = rate(name);
        if (floor > 0 && ours > 0)
            std::printf("%s: %.1f MB/s, libvterm alone %.1f MB/s, ratio %.2f\n", name, ours, floor, ours / floor);
    }
    return 0;
}
