// XMODEM and YMODEM payload throughput over a 960 bytes/s line: our engines
// against lrzsz on the same line model (bench/LinePath.h: each end on its own
// pseudo-terminal, one relay holding both directions to the rate, no time
// banked while the line is idle), in the same run. The time is until the
// received file stands whole.
//   Download/<variant>: sx or sb -> our receiver, against sx or sb -> rx or rb.
//   Upload/<variant>:   our sender -> rx or rb, against the same lrzsz pair.
// lrzsz has no
// YMODEM-G receiver: its YMODEM-G baseline is sb -> rb in plain YMODEM, and our
// upload with YMODEM-G follows rb's "C" into plain YMODEM as well.
#include <benchmark/benchmark.h>

#include "bench/LinePath.h"
#include "tests/ulvport/transfer/LinePump.h"
#include "tests/ulvport/transfer/LrzszPeer.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/XmodemReceiver.h"
#include "ulvport/core/transfer/XmodemSender.h"

using namespace ulvport;
using namespace ulvport::xmodem;
using namespace ulvtest;
using namespace ulvbench;

namespace {

constexpr double kLineRate = 960;
constexpr size_t kFileSize = 10000;

struct Peer {
    Variant variant;
    std::vector<std::string> sender;
    std::vector<std::string> receiver;
};

Peer PeerFor(Variant variant)
{
    switch (variant) {
    case Variant::Checksum: return {variant, {"sx", "-q"}, {"rx", "-q"}};
    case Variant::Crc: return {variant, {"sx", "-q"}, {"rx", "-c", "-q"}};
    case Variant::OneK: return {variant, {"sx", "-k", "-q"}, {"rx", "-c", "-q"}};
    default: return {variant, {"sb", "-q"}, {"rb", "-q"}};
    }
}

std::vector<std::string> With(std::vector<std::string> command, const std::string& argument)
{
    command.push_back(argument);
    return command;
}

std::string ExpectedContent(Variant variant, const fs::path& file)
{
    std::string data = ReadFile(file);
    if (!IsBatch(variant) && data.size() % 128 != 0)
        data.append(128 - data.size() % 128, '\x1a');
    return data;
}

// Seconds until the received file stood whole, or -1 when it did not arrive intact.
double PeerToOurs(Variant variant, const fs::path& file)
{
    ScratchDir target;
    const std::string expected = ExpectedContent(variant, file);
    Path path(kLineRate);
    CompletionWatch whole(target.path / file.filename(), expected.size());
    pid_t peer = path.StartFar(With(PeerFor(variant).sender, file.string()));
    DiskFileStore store;
    ReceiverOptions options;
    options.variant = variant;
    options.firstFileName = file.filename().string();
    options.timing.lineBytesPerSecond = static_cast<uint32_t>(kLineRate);
    XmodemReceiver receiver(store, options, NowMs());
    FdLine line(path.NearFd());
    PumpEngine(line, receiver, 600000);
    const double seconds = whole.Seconds();
    EndWithin(peer, 5000);
    bool intact = receiver.Status() == kTransferSuccess && ReadFile(target.path / file.filename()) == expected;
    return intact ? seconds : -1;
}

double OursToPeer(Variant variant, const fs::path& file)
{
    ScratchDir target;
    const std::string expected = ExpectedContent(variant, file);
    std::vector<std::string> command = PeerFor(variant).receiver;
    if (!IsBatch(variant))
        command.push_back(file.filename().string());
    Path path(kLineRate);
    CompletionWatch whole(target.path / file.filename(), expected.size());
    pid_t peer = path.StartFar(command);
    DiskFileStore store;
    SenderOptions options;
    options.variant = variant;
    options.paths = {file.string()};
    options.timing.lineBytesPerSecond = static_cast<uint32_t>(kLineRate);
    XmodemSender sender(store, options, NowMs());
    FdLine line(path.NearFd());
    PumpEngine(line, sender, 600000);
    whole.WaitWhileRunning(peer);
    const double seconds = whole.Seconds();
    EndWithin(peer, 5000);
    bool intact = sender.Status() == kTransferSuccess && ReadFile(target.path / file.filename()) == expected;
    return intact ? seconds : -1;
}

double PeerToPeer(Variant variant, const fs::path& file)
{
    ScratchDir target;
    const std::string expected = ExpectedContent(variant, file);
    Peer peer = PeerFor(variant);
    std::vector<std::string> receiver = peer.receiver;
    if (!IsBatch(variant))
        receiver.push_back(file.filename().string());
    Path path(kLineRate);
    CompletionWatch whole(target.path / file.filename(), expected.size());
    pid_t from = path.StartFar(With(peer.sender, file.string()));
    pid_t to = path.StartNear(receiver);
    whole.WaitWhileRunning(to);
    const double seconds = whole.Seconds();
    EndWithin(to, 5000);
    EndWithin(from, 5000);
    return ReadFile(target.path / file.filename()) == expected ? seconds : -1;
}

void Compare(benchmark::State& state, Variant variant, bool upload)
{
    ScratchDir source;
    fs::path file = source.path / "random.bin";
    WriteFile(file, RandomContent(kFileSize, 1));
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        ours = upload ? OursToPeer(variant, file) : PeerToOurs(variant, file);
        theirs = PeerToPeer(variant, file);
        state.SetIterationTime(ours > 0 ? ours : 0);
    }
    double oursRate = ours > 0 ? kFileSize / ours : 0;
    double theirRate = theirs > 0 ? kFileSize / theirs : 0;
    state.counters["ours_of_line"] = oursRate / kLineRate;
    state.counters["lrzsz_of_line"] = theirRate / kLineRate;
    state.counters["ours_vs_lrzsz"] = theirRate > 0 ? oursRate / theirRate : 0;
}

} // namespace

#define ULV_XMODEM_BENCH(name, variant)                                                                       \
    BENCHMARK_CAPTURE(Compare, Download/name, variant, false)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond); \
    BENCHMARK_CAPTURE(Compare, Upload/name, variant, true)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond)

ULV_XMODEM_BENCH(checksum, Variant::Checksum);
ULV_XMODEM_BENCH(crc, Variant::Crc);
ULV_XMODEM_BENCH(1k, Variant::OneK);
ULV_XMODEM_BENCH(ymodem, Variant::Ymodem);
ULV_XMODEM_BENCH(ymodem_g, Variant::YmodemG);

BENCHMARK_MAIN();
