#pragma once
// Drives a transfer engine over a real line with poll(), the way the comm
// object does on its event loop, optionally through a noisy channel.

#include <chrono>
#include <functional>
#include <memory>
#include <poll.h>
#include <string>

#include "NoisyChannel.h"
#include "ulvport/core/line/ByteLine.h"
#include "ulvport/core/transfer/TransferEngine.h"

namespace ulvtest {

inline uint64_t NowMs()
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

struct PumpResult {
    int status = ulvport::kTransferRunning;
    std::string leftover;  // bytes after the end of the session
};

// Runs until the engine finishes or limitMs pass. onBytes, when set, sees
// every chunk the engine was fed (after noise) and may cancel.
inline PumpResult PumpEngine(ulvport::ByteLine& line, ulvport::TransferEngine& engine,
                             uint64_t limitMs = 60000, NoisyChannel* toUs = nullptr,
                             NoisyChannel* toPeer = nullptr,
                             const std::function<void(ulvport::TransferEngine&)>& onStep = {})
{
    PumpResult result;
    std::string pending;
    uint64_t end = NowMs() + limitMs;
    while (!engine.Finished() && NowMs() < end) {
        if (pending.empty()) {
            pending = engine.TakeOutput(65536, NowMs());
            if (toPeer)
                pending = toPeer->Pass(pending);
        }
        pollfd waiter{line.PollFd(), static_cast<short>(POLLIN | (pending.empty() ? 0 : POLLOUT)), 0};
        poll(&waiter, 1, 50);
        if (!pending.empty() && (waiter.revents & POLLOUT)) {
            long n = line.Write(reinterpret_cast<const uint8_t*>(pending.data()), pending.size());
            if (n > 0)
                pending.erase(0, static_cast<size_t>(n));
        }
        if (waiter.revents & (POLLIN | POLLHUP | POLLERR)) {
            uint8_t buffer[16384];
            long n = line.Read(buffer, sizeof buffer);
            if (n < 0) {
                engine.LineLost(NowMs());
            } else if (n > 0) {
                std::string chunk(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
                if (toUs)
                    chunk = toUs->Pass(chunk);
                size_t used = engine.Receive(reinterpret_cast<const uint8_t*>(chunk.data()), chunk.size(), NowMs());
                result.leftover += chunk.substr(used);
            }
        }
        engine.Tick(NowMs());
        if (onStep)
            onStep(engine);
    }
    // Let the last bytes (an "OO", cancel sequence) reach the line.
    std::string rest = pending + engine.TakeOutput(65536, NowMs());
    for (int tries = 0; !rest.empty() && tries < 100; ++tries) {
        long n = line.Write(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
        if (n < 0)
            break;
        rest.erase(0, static_cast<size_t>(n));
        if (!rest.empty())
            poll(nullptr, 0, 10);
    }
    result.status = engine.Status();
    return result;
}

} // namespace ulvtest
