#pragma once
// Drives a transfer engine over a real line with poll(), the way the comm
// object does on its event loop, optionally through a noisy channel.

#include <algorithm>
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

// Sleeps until the regular tick, or until the engine has something due.
inline int PollTimeoutMs(const ulvport::TransferEngine& engine, uint64_t now)
{
    constexpr uint64_t kTickMs = 50;
    const uint64_t due = engine.TickDueAtMs();
    if (due == 0)
        return static_cast<int>(kTickMs);
    return static_cast<int>(due <= now ? 0 : std::min(kTickMs, due - now));
}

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
        poll(&waiter, 1, PollTimeoutMs(engine, NowMs()));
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
                // The engine reads the buffer itself, as the comm object hands it over;
                // only noise needs a copy.
                std::string noisy;
                const uint8_t* data = buffer;
                size_t count = static_cast<size_t>(n);
                if (toUs) {
                    noisy = toUs->Pass(std::string(reinterpret_cast<char*>(buffer), count));
                    data = reinterpret_cast<const uint8_t*>(noisy.data());
                    count = noisy.size();
                }
                const size_t used = engine.Receive(data, count, NowMs());
                result.leftover.append(reinterpret_cast<const char*>(data) + used, count - used);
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
