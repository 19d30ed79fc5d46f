#pragma once
// Benchmark support for transfers: the pages the browser fetches, and an
// engine run with its directions throttled (the throttle and the relay are
// in LineThrottle.h).

#include <poll.h>
#include <string>

#include "bench/LineThrottle.h"
#include "tests/ulvport/transfer/LinePump.h"
#include "ulvport/core/line/ByteLine.h"
#include "ulvport/core/transfer/TransferEngine.h"

namespace ulvtest {

// A page of HTML, as the browser fetches them.
inline std::string PageText(size_t size)
{
    std::string text = "<html><head><title>Bench page</title></head><body>\n";
    for (int line = 0; text.size() < size; ++line)
        text += "<p>Paragraph " + std::to_string(line) +
                ": the quick brown fox jumps over the lazy dog, <a href=\"next.htm\">next</a>.</p>\n";
    text.resize(size);
    return text;
}

// Runs an engine on a line with what it writes held to outRate and what it
// reads to inRate (0: no limit), buffered on the way as Relay buffers it;
// returns its status.
inline int PumpThrottled(ulvport::ByteLine& line, ulvport::TransferEngine& engine, double outRate, double inRate,
                         uint64_t limitMs)
{
    ulvbench::Throttle out(outRate), in(inRate);
    std::string pending, inbox;
    uint64_t end = NowMs() + limitMs;
    bool open = true;
    while (!engine.Finished() && NowMs() < end) {
        if (pending.empty())
            pending = engine.TakeOutput(65536, NowMs());
        size_t outAllowed = std::min(pending.size(), out.Allowance());
        bool readLine = open && inbox.size() < 65536;
        short wanted = static_cast<short>((readLine ? POLLIN : 0) | (outAllowed ? POLLOUT : 0));
        pollfd waiter{line.PollFd(), wanted, 0};
        poll(&waiter, 1, 5);
        if (outAllowed && (waiter.revents & POLLOUT)) {
            long n = line.Write(reinterpret_cast<const uint8_t*>(pending.data()), outAllowed);
            if (n > 0) {
                pending.erase(0, static_cast<size_t>(n));
                out.Spent(static_cast<size_t>(n));
            }
        }
        if (readLine && (waiter.revents & (POLLIN | POLLHUP | POLLERR))) {
            uint8_t buffer[16384];
            long n = line.Read(buffer, sizeof buffer);
            if (n < 0)
                open = false;
            else
                inbox.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
        }
        size_t inAllowed = std::min(inbox.size(), in.Allowance());
        if (inAllowed > 0) {
            engine.Receive(reinterpret_cast<const uint8_t*>(inbox.data()), inAllowed, NowMs());
            inbox.erase(0, inAllowed);
            in.Spent(inAllowed);
        } else if (!open && inbox.empty()) {
            engine.LineLost(NowMs());
        }
        engine.NoteUnsent(pending.size(), NowMs());
        engine.Tick(NowMs());
    }
    return engine.Status();
}

} // namespace ulvtest
