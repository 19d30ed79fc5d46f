// Throughput of the terminal emulator on what shells really send, against
// libvterm alone with the same screen settings. The emulator runs libvterm's
// parser and state layer behind its adapters but keeps its own screen of
// cells and its scrollback (libvterm's screen layer is not used), so libvterm
// with its own screen is the rival, not a floor.
//
// Streams: recordings made on a pseudo-terminal of 80x24 (bench/streams/:
// `find -ls`, `ls -laR --color`, `top`, vttest's first menus) and one made up
// here (colours, cursor moves, erases, scroll regions, UTF-8). Each is
// repeated to kStreamBytes and fed in 4 KB pieces as a line delivers them.
// Rounds are interleaved (floor, libvterm with a scrollback callback that
// does nothing, vt100, ansi, next round) so that a busy machine slows every
// variant alike; min, median and max of the rounds are printed with the
// ratio of the medians.
//
//   ulvport_emulator_bench [rounds] [MB per stream] [only this stream]

#include <vterm.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ulvport/core/emulator/TerminalEmulator.h"

#ifndef ULV_BENCH_STREAMS
#define ULV_BENCH_STREAMS "bench/streams"
#endif

namespace {

constexpr size_t kPiece = 4096;

std::string MadeUpStream()
{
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
    for (size_t i = 0; out.size() < (1u << 20); ++i)
        out += kUnits[(i * 7) % std::size(kUnits)];
    return out;
}

std::string Recorded(const char* name)
{
    std::ifstream in(std::string(ULV_BENCH_STREAMS) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string RepeatedTo(const std::string& unit, size_t bytes)
{
    std::string out;
    out.reserve(bytes);
    while (!unit.empty() && out.size() < bytes)
        out.append(unit, 0, std::min(unit.size(), bytes - out.size()));
    return out;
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

int CountLine(int, const VTermScreenCell*, void* user)
{
    ++*static_cast<long*>(user);
    return 1;
}

// withPushline: libvterm's screen also builds every line that scrolls off
// for a scrollback callback that only counts it: the floor of any scrollback
// kept on libvterm's screen.
void LibvtermAlone(const std::string& stream, bool withPushline = false)
{
    VTerm* vt = vterm_new(24, 80);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    VTermScreenCallbacks callbacks{};
    callbacks.damage = CountDamage;
    if (withPushline)
        callbacks.sb_pushline = CountLine;
    long damage = 0;
    vterm_screen_set_callbacks(screen, &callbacks, &damage);
    vterm_screen_set_damage_merge(screen, VTERM_DAMAGE_SCROLL);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
    FeedInPieces(stream, [&](const char* bytes, size_t len) {
        vterm_input_write(vt, bytes, len);
        vterm_screen_flush_damage(screen);
    });
    vterm_free(vt);
    if (damage < 0)
        std::abort();
}

// The emulator as the terminal window runs it: default scrollback, damage
// taken after every piece, replies collected.
void Emulator(const std::string& stream, ulvport::Emulation emulation)
{
    ulvport::TerminalEmulator emulator;
    emulator.SetEmulation(emulation);
    size_t seen = 0;
    FeedInPieces(stream, [&](const char* bytes, size_t len) {
        emulator.Feed(std::string_view(bytes, len));
        seen += emulator.TakeDamage().linesScrolledOff;
    });
    seen += emulator.TakeOutput().size();
    if (seen == static_cast<size_t>(-1))
        std::abort();
}

double SecondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Variant {
    const char* name;
    std::function<void(const std::string&)> run;
    std::vector<double> rates;  // MB/s of each round
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const size_t bytes = (argc > 2 ? std::max(1, std::atoi(argv[2])) : 20) * size_t{1000000};
    struct Stream {
        const char* name;
        std::string bytes;
    };
    std::vector<Stream> streams = {
        {"find -ls", Recorded("find-ls.raw")},
        {"ls -laR --color", Recorded("ls-laR-color.raw")},
        {"top", Recorded("top.raw")},
        {"vttest", Recorded("vttest.raw")},
        {"made up", MadeUpStream()},
    };
    std::printf("%-16s %-11s %8s %8s %8s  %s\n", "stream", "variant", "min", "median", "max",
                "MB/s; ratio of medians to libvterm");
    bool allRead = true;
    const std::string only = argc > 3 ? argv[3] : "";
    for (Stream& stream : streams) {
        if (!only.empty() && only != stream.name)
            continue;
        if (stream.bytes.empty()) {
            std::fprintf(stderr, "missing recording for %s (run from the source tree)\n", stream.name);
            allRead = false;
            continue;
        }
        const std::string fed = RepeatedTo(stream.bytes, bytes);
        std::vector<Variant> variants = {
            {"libvterm", [](const std::string& s) { LibvtermAlone(s); }, {}},
            {"libvterm+sb", [](const std::string& s) { LibvtermAlone(s, true); }, {}},
            {"vt100", [](const std::string& s) { Emulator(s, ulvport::Emulation::Vt100); }, {}},
            {"ansi", [](const std::string& s) { Emulator(s, ulvport::Emulation::Ansi); }, {}},
        };
        for (int round = 0; round < rounds; ++round)
            for (Variant& variant : variants)
                variant.rates.push_back(fed.size() / 1e6 / SecondsOf([&] { variant.run(fed); }));
        const double floor = Median(variants.front().rates);
        for (const Variant& variant : variants) {
            const auto [low, high] = std::minmax_element(variant.rates.begin(), variant.rates.end());
            std::printf("%-16s %-11s %8.1f %8.1f %8.1f  %.2f\n", stream.name, variant.name, *low,
                        Median(variant.rates), *high, Median(variant.rates) / floor);
        }
    }
    return allRead ? 0 : 1;
}
