#pragma once
// Benchmark support: holds a byte stream to a rate, and a relay between two
// lines that holds each direction to it, as a slow modem line would.

#include <algorithm>
#include <poll.h>
#include <string>

#include "tests/ulvport/transfer/LinePump.h"
#include "ulvport/core/line/ByteLine.h"

namespace ulvbench {

using ulvtest::NowMs;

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

// Moves bytes between two lines until either end is gone (and what it sent
// is delivered); rateAtoB and rateBtoA hold each direction (0: no limit).
inline void Relay(ulvport::ByteLine& a, ulvport::ByteLine& b, double rateAtoB, uint64_t limitMs, double rateBtoA = 0)
{
    Throttle forward(rateAtoB), backward(rateBtoA);
    std::string aToB, bToA;
    uint64_t end = NowMs() + limitMs;
    bool aOpen = true, bOpen = true;
    while ((aOpen || !aToB.empty()) && (bOpen || !bToA.empty()) && NowMs() < end) {
        // Read only while there is room, or poll spins.
        bool readA = aOpen && aToB.size() < 65536;
        bool readB = bOpen && bToA.size() < 65536;
        pollfd waiters[2] = {{a.PollFd(), static_cast<short>(readA ? POLLIN : 0), 0},
                             {b.PollFd(), static_cast<short>(readB ? POLLIN : 0), 0}};
        poll(waiters, 2, 5);
        uint8_t buffer[16384];
        if (readA && (waiters[0].revents & (POLLIN | POLLHUP))) {
            long n = a.Read(buffer, sizeof buffer);
            if (n < 0)
                aOpen = false;
            else
                aToB.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
        }
        if (readB && (waiters[1].revents & (POLLIN | POLLHUP))) {
            long n = b.Read(buffer, sizeof buffer);
            if (n < 0)
                bOpen = false;
            else
                bToA.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
        }
        size_t allowed = std::min(aToB.size(), forward.Allowance());
        if (allowed > 0 && bOpen) {
            long n = b.Write(reinterpret_cast<const uint8_t*>(aToB.data()), allowed);
            if (n > 0) {
                aToB.erase(0, static_cast<size_t>(n));
                forward.Spent(static_cast<size_t>(n));
            }
        } else if (!bOpen) {
            aToB.clear();
        }
        allowed = std::min(bToA.size(), backward.Allowance());
        if (allowed > 0 && aOpen) {
            long n = a.Write(reinterpret_cast<const uint8_t*>(bToA.data()), allowed);
            if (n > 0) {
                bToA.erase(0, static_cast<size_t>(n));
                backward.Spent(static_cast<size_t>(n));
            }
        } else if (!aOpen) {
            bToA.clear();
        }
    }
}

} // namespace ulvbench
