#pragma once
// Benchmark support for transfers: the pages the browser fetches, a throttle
// that holds a direction to a byte rate, a relay that moves bytes between two
// lines through it, and an engine run with its directions throttled.

#include <poll.h>
#include <string>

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

// Holds one direction to a byte rate; 0 means no limit.
class Throttle {
public:
    explicit Throttle(double bytesPerSecond) : m_rate(bytesPerSecond), m_start(NowMs()) {}
    size_t Allowance()
    {
        if (m_rate <= 0)
            return 1 << 20;
        double earned = (NowMs() - m_start) * m_rate / 1000.0;
        return earned > m_sent ? static_cast<size_t>(earned - m_sent) : 0;
    }
    void Spent(size_t count) { m_sent += static_cast<double>(count); }

private:
    double m_rate;
    uint64_t m_start;
    double m_sent = 0;
};

// Moves bytes between two lines (a throttle on a -> b) until both ends are gone.
inline void Relay(ulvport::ByteLine& a, ulvport::ByteLine& b, double rateAtoB, uint64_t limitMs)
{
    Throttle throttle(rateAtoB);
    std::string aToB, bToA;
    uint64_t end = NowMs() + limitMs;
    bool aOpen = true, bOpen = true;
    while ((aOpen || !aToB.empty()) && bOpen && NowMs() < end) {
        // Read a only while there is room and the throttle lets bytes on, or poll spins.
        bool readA = aOpen && aToB.size() < 65536;
        pollfd waiters[2] = {{a.PollFd(), static_cast<short>(readA ? POLLIN : 0), 0}, {b.PollFd(), POLLIN, 0}};
        if (!bToA.empty())
            waiters[0].events |= POLLOUT;
        if (!aToB.empty())
            waiters[1].events |= POLLOUT;
        poll(waiters, 2, 5);
        uint8_t buffer[16384];
        if (readA && (waiters[0].revents & (POLLIN | POLLHUP))) {
            long n = a.Read(buffer, sizeof buffer);
            if (n < 0)
                aOpen = false;
            else
                aToB.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
        }
        if (waiters[1].revents & (POLLIN | POLLHUP)) {
            long n = b.Read(buffer, sizeof buffer);
            if (n < 0)
                bOpen = false;
            else
                bToA.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
        }
        size_t allowed = std::min(aToB.size(), throttle.Allowance());
        if (allowed > 0) {
            long n = b.Write(reinterpret_cast<const uint8_t*>(aToB.data()), allowed);
            if (n > 0) {
                aToB.erase(0, static_cast<size_t>(n));
                throttle.Spent(static_cast<size_t>(n));
            }
        }
        if (!bToA.empty() && aOpen) {
            long n = a.Write(reinterpret_cast<const uint8_t*>(bToA.data()), bToA.size());
            if (n > 0)
                bToA.erase(0, static_cast<size_t>(n));
        }
    }
}

// Runs an engine on a line with what it writes held to outRate and what it
// reads to inRate (0: no limit), buffered on the way as Relay buffers it;
// returns its status.
inline int PumpThrottled(ulvport::ByteLine& line, ulvport::TransferEngine& engine, double outRate, double inRate,
                         uint64_t limitMs)
{
    Throttle out(outRate), in(inRate);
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
