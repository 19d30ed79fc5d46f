// XMODEM and YMODEM payload throughput over a 960 bytes/s line: our engines
// against lrzsz through the same kind of throttled relay, in the same run.
//   Download/<variant>: sx or sb -> our receiver, against sx or sb -> rx or rb.
//   Upload/<variant>:   our sender -> rx or rb, against the same lrzsz pair.
// Each direction of the line is held to 960 bytes a second. lrzsz has no
// YMODEM-G receiver: its YMODEM-G baseline is sb -> rb in plain YMODEM, and our
// upload with YMODEM-G follows rb's "C" into plain YMODEM as well.
#include <benchmark/benchmark.h>

#include "bench/LineThrottle.h"
#include "tests/ulvport/transfer/LrzszPeer.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/XmodemReceiver.h"
#include "ulvport/core/transfer/XmodemSender.h"

using namespace ulvport;
using namespace ulvport::xmodem;
using namespace ulvtest;
using ulvbench::Throttle;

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

// Drives our engine against a peer with both directions held to the rate.
void PumpThrottled(ByteLine& peer, TransferEngine& engine, double rate)
{
    Throttle out(rate), in(rate);
    std::string pending;
    uint64_t end = NowMs() + 600000;
    while (!engine.Finished() && NowMs() < end) {
        if (pending.size() < 256)
            pending += engine.TakeOutput(4096, NowMs());
        size_t readable = std::min<size_t>(16384, in.Allowance());
        size_t writable = std::min(pending.size(), out.Allowance());
        short wanted = static_cast<short>((readable > 0 ? POLLIN : 0) | (writable > 0 ? POLLOUT : 0));
        pollfd waiter{peer.PollFd(), wanted, 0};
        poll(&waiter, 1, 5);
        if (writable > 0 && (waiter.revents & POLLOUT)) {
            long n = peer.Write(reinterpret_cast<const uint8_t*>(pending.data()), writable);
            if (n > 0) {
                pending.erase(0, static_cast<size_t>(n));
                out.Spent(static_cast<size_t>(n));
            }
        }
        engine.NoteUnsent(pending.size(), NowMs());
        if (readable > 0 && (waiter.revents & (POLLIN | POLLHUP))) {
            uint8_t buffer[16384];
            long n = peer.Read(buffer, readable);
            if (n < 0)
                engine.LineLost(NowMs());
            else if (n > 0) {
                in.Spent(static_cast<size_t>(n));
                engine.Receive(buffer, static_cast<size_t>(n), NowMs());
            }
        }
        engine.Tick(NowMs());
    }
}

void WaitForExit(ExecLine& line)
{
    for (int i = 0; i < 250 && line.CarrierDetected(); ++i)
        usleep(20000);
}

std::string ExpectedContent(Variant variant, const fs::path& file)
{
    std::string data = ReadFile(file);
    if (!IsBatch(variant) && data.size() % 128 != 0)
        data.append(128 - data.size() % 128, '\x1a');
    return data;
}

// Seconds the transfer took, or -1 when the file did not arrive intact.
double PeerToOurs(Variant variant, const fs::path& file)
{
    ScratchDir target;
    std::unique_ptr<ExecLine> peer = ExecLine::Start(With(PeerFor(variant).sender, file.string()));
    DiskFileStore store;
    ReceiverOptions options;
    options.variant = variant;
    options.firstFileName = file.filename().string();
    options.timing.lineBytesPerSecond = static_cast<uint32_t>(kLineRate);
    uint64_t start = NowMs();
    XmodemReceiver receiver(store, options, start);
    PumpThrottled(*peer, receiver, kLineRate);
    double seconds = (NowMs() - start) / 1000.0;
    bool intact = receiver.Status() == kTransferSuccess &&
                  ReadFile(target.path / file.filename()) == ExpectedContent(variant, file);
    return intact ? seconds : -1;
}

double OursToPeer(Variant variant, const fs::path& file)
{
    ScratchDir target;
    std::vector<std::string> command = PeerFor(variant).receiver;
    if (!IsBatch(variant))
        command.push_back(file.filename().string());
    std::unique_ptr<ExecLine> peer = ExecLine::Start(command);
    DiskFileStore store;
    SenderOptions options;
    options.variant = variant;
    options.paths = {file.string()};
    options.timing.lineBytesPerSecond = static_cast<uint32_t>(kLineRate);
    uint64_t start = NowMs();
    XmodemSender sender(store, options, start);
    PumpThrottled(*peer, sender, kLineRate);
    double seconds = (NowMs() - start) / 1000.0;
    WaitForExit(*peer);
    bool intact = sender.Status() == kTransferSuccess &&
                  ReadFile(target.path / file.filename()) == ExpectedContent(variant, file);
    return intact ? seconds : -1;
}

double PeerToPeer(Variant variant, const fs::path& file)
{
    ScratchDir target;
    Peer peer = PeerFor(variant);
    std::vector<std::string> receiver = peer.receiver;
    if (!IsBatch(variant))
        receiver.push_back(file.filename().string());
    std::unique_ptr<ExecLine> from = ExecLine::Start(With(peer.sender, file.string()));
    std::unique_ptr<ExecLine> to = ExecLine::Start(receiver);
    uint64_t start = NowMs();
    ulvbench::Relay(*from, *to, kLineRate, 600000, kLineRate);
    double seconds = (NowMs() - start) / 1000.0;
    WaitForExit(*to);
    return ReadFile(target.path / file.filename()) == ExpectedContent(variant, file) ? seconds : -1;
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
