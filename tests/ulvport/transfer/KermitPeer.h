#pragma once
// Test support for Kermit transfers against gkermit and C-Kermit on a
// pseudo-terminal: our receiver under a command that sends, our sender to a
// command that receives.

#include <memory>

#include "LrzszPeer.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/KermitReceiver.h"
#include "ulvport/core/transfer/KermitSender.h"

namespace ulvtest {

struct KermitRun {
    int status = ulvport::kTransferRunning;
    int64_t moved = 0;
    uint64_t elapsedMs = 0;
    std::vector<std::string> stored;
};

// Receives what `command` sends into the current directory.
inline KermitRun ReceiveKermitFrom(const std::vector<std::string>& command,
                                   ulvport::kermit::ReceiverOptions options = {}, NoisyChannel* toUs = nullptr,
                                   NoisyChannel* toPeer = nullptr, uint64_t limitMs = 120000)
{
    KermitRun run;
    std::unique_ptr<ulvport::ExecLine> line = ulvport::ExecLine::Start(command);
    if (!line) {
        run.status = -100;
        return run;
    }
    ulvport::DiskFileStore store;
    uint64_t start = NowMs();
    ulvport::kermit::KermitReceiver receiver(store, options, start);
    run.status = PumpEngine(*line, receiver, limitMs, toUs, toPeer).status;
    run.elapsedMs = NowMs() - start;
    run.moved = receiver.Progress().sessionBytes;
    run.stored = receiver.StoredNames();
    return run;
}

// Sends `paths` to `command` (a receiving Kermit in the current directory)
// and waits for it to leave, so that its files are complete.
inline KermitRun SendKermitTo(const std::vector<std::string>& command, const std::vector<std::string>& paths,
                              ulvport::kermit::SessionOptions session = {}, NoisyChannel* toUs = nullptr,
                              NoisyChannel* toPeer = nullptr, uint64_t limitMs = 120000)
{
    KermitRun run;
    std::unique_ptr<ulvport::ExecLine> line = ulvport::ExecLine::Start(command);
    if (!line) {
        run.status = -100;
        return run;
    }
    ulvport::DiskFileStore store;
    ulvport::kermit::SenderOptions options;
    options.paths = paths;
    options.session = session;
    uint64_t start = NowMs();
    ulvport::kermit::KermitSender sender(store, options, start);
    run.status = PumpEngine(*line, sender, limitMs, toUs, toPeer).status;
    run.elapsedMs = NowMs() - start;
    run.moved = sender.Progress().sessionBytes;
    for (int i = 0; i < 250 && line->CarrierDetected(); ++i)
        usleep(20000);
    return run;
}

} // namespace ulvtest
