// ZMODEM throughput, ours against lrzsz on the same path, both directions.
//
// The far side (sz or rz) and the measured side (our engine in a process and
// session of its own, or lrzsz's own rz or sz) each run on a pseudo-terminal
// of their own, with one relay between them (bench/LinePath.h): unthrottled,
// or a serial line model of a given rate in both directions.
//
// Rounds are interleaved (ours, lrzsz, next case); min, median and max of
// the payload rate are printed with the ratio of the medians.
//
//   ulvport_transfer_bench [rounds] [MB for the pty runs] [KB for the line runs] [line bytes/s] [only cases naming this]
#include <algorithm>
#include <cstdio>

#include "bench/LinePath.h"
#include "bench/TransferBenchSupport.h"
#include "tests/ulvport/transfer/LinePump.h"
#include "tests/ulvport/transfer/LrzszPeer.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/ZmodemReceiver.h"
#include "ulvport/core/transfer/ZmodemSender.h"

using namespace ulvport;
using namespace ulvtest;
using namespace ulvbench;

namespace {

bool SameFile(const fs::path& a, const fs::path& b) { return ReadFile(a) == ReadFile(b); }

// Each returns seconds, or a negative number when the file did not arrive whole.
double Download(const fs::path& file, double rate, bool ours)
{
    ScratchDir target;
    Path path(rate);
    CompletionWatch whole(target.path / file.filename(), fs::file_size(file));
    pid_t sz = path.StartFar({"sz", "-q", file.string()});
    const pid_t nearEnd = ours ? path.StartNearEngine([&](int fd) {
        DiskFileStore store(target.path.string());
        zmodem::ReceiverOptions options;
        options.timing.lineBytesPerSecond = static_cast<uint32_t>(rate);
        zmodem::ZmodemReceiver receiver(store, options, NowMs());
        FdLine line(fd);
        return PumpEngine(line, receiver, 600000).status == kTransferSuccess;
    })
                               : path.StartNear({"rz", "-q"});
    whole.WaitWhileRunning(nearEnd);
    EndWithin(nearEnd, 2000);
    const double seconds = whole.Seconds();
    EndWithin(sz, 5000);
    return seconds > 0 && SameFile(target.path / file.filename(), file) ? seconds : -1;
}

double Upload(const fs::path& file, double rate, bool ours)
{
    ScratchDir target;
    Path path(rate);
    CompletionWatch whole(target.path / file.filename(), fs::file_size(file));
    pid_t rz = path.StartFar({"rz", "-q"});
    const pid_t nearEnd = ours ? path.StartNearEngine([&](int fd) {
        DiskFileStore store;
        zmodem::SenderOptions options;
        options.paths = {file.string()};
        options.timing.lineBytesPerSecond = static_cast<uint32_t>(rate);
        zmodem::ZmodemSender sender(store, options, NowMs());
        FdLine line(fd);
        return PumpEngine(line, sender, 600000).status == kTransferSuccess;
    })
                               : path.StartNear({"sz", "-q", file.string()});
    whole.WaitWhileRunning(nearEnd);
    EndWithin(nearEnd, 2000);
    whole.WaitWhileRunning(rz);
    const double seconds = whole.Seconds();
    EndWithin(rz, 2000);
    return seconds > 0 && SameFile(target.path / file.filename(), file) ? seconds : -1;
}

struct Case {
    std::string name;
    fs::path file;
    size_t size;
    double rate;
    bool upload;
    std::vector<double> ours, theirs;  // bytes per second; 0 for a failed run
};

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// On a line, the rates as parts of the line's rate too, and the median run's
// time over the payload's own time on the line (size / rate, the ideal).
void Print(const char* who, const std::vector<double>& rates, size_t size, double lineRate, double ratio)
{
    const auto [low, high] = std::minmax_element(rates.begin(), rates.end());
    const double median = Median(rates);
    std::printf("  %-6s min %9.0f  median %9.0f  max %9.0f B/s", who, *low, median, *high);
    if (lineRate > 0 && median > 0)
        std::printf("  of the line %.2f%% / %.2f%% / %.2f%%, %+.3f s over %.3f s", 100 * *low / lineRate,
                    100 * median / lineRate, 100 * *high / lineRate, size / median - size / lineRate, size / lineRate);
    if (ratio > 0) std::printf("  ours/lrzsz %.3f", ratio);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const size_t ptyBytes = (argc > 2 ? std::max(1, std::atoi(argv[2])) : 10) * size_t{1000000};
    const size_t lineBytes = (argc > 3 ? std::max(1, std::atoi(argv[3])) : 20) * size_t{1000};
    const double lineRate = argc > 4 ? std::max(1, std::atoi(argv[4])) : 960;

    ScratchDir source;
    const fs::path text = source.path / "page.txt", random = source.path / "random.bin";
    const fs::path lineText = source.path / "line.txt";
    WriteFile(text, PageText(ptyBytes));
    WriteFile(random, RandomContent(ptyBytes, 1));
    WriteFile(lineText, PageText(lineBytes));
    std::vector<Case> cases = {
        {"download text, pty", text, ptyBytes, 0, false, {}, {}},
        {"download random, pty", random, ptyBytes, 0, false, {}, {}},
        {"upload text, pty", text, ptyBytes, 0, true, {}, {}},
        {"upload random, pty", random, ptyBytes, 0, true, {}, {}},
        {"download text, line", lineText, lineBytes, lineRate, false, {}, {}},
        {"upload text, line", lineText, lineBytes, lineRate, true, {}, {}},
    };
    if (argc > 5)
        cases.erase(std::remove_if(cases.begin(), cases.end(),
                                   [&](const Case& c) { return c.name.find(argv[5]) == std::string::npos; }),
                    cases.end());
    for (int round = 0; round < rounds; ++round) {
        for (Case& c : cases) {
            for (bool ours : {true, false}) {
                const double s = c.upload ? Upload(c.file, c.rate, ours) : Download(c.file, c.rate, ours);
                (ours ? c.ours : c.theirs).push_back(s > 0 ? c.size / s : 0);
            }
        }
    }
    for (const Case& c : cases) {
        std::printf("%s (%zu bytes%s)\n", c.name.c_str(), c.size, c.rate > 0 ? ", line" : "");
        Print("ours", c.ours, c.size, c.rate, Median(c.theirs) > 0 ? Median(c.ours) / Median(c.theirs) : 0);
        Print("lrzsz", c.theirs, c.size, c.rate, 0);
    }
    return 0;
}
