#pragma once
// When the bytes we wrote can have reached the peer. A line carries them no
// faster than its rate, however soon the buffers on the way take them in, and
// the peer cannot answer what has not reached it: waits for an answer count
// from then.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ulvport/core/transfer/LineTime.h"

namespace ulvport {

class LineClock {
public:
    LineClock(uint32_t bytesPerSecond, uint64_t nowMs) : m_rate(bytesPerSecond), m_freeAt(nowMs) {}

    // `count` bytes were handed to the line at nowMs.
    void Sent(size_t count, uint64_t nowMs)
    {
        if (count > 0)
            m_freeAt = std::max(m_freeAt, nowMs) + TimeFor(count);
    }
    // Of what was handed over, `count` bytes are still queued on this machine.
    void Unsent(size_t count, uint64_t nowMs)
    {
        if (count > 0)
            m_freeAt = std::max(m_freeAt, nowMs + TimeFor(count));
    }
    // When everything handed over, and `queued` bytes more, can have arrived.
    uint64_t ArrivesBy(size_t queued, uint64_t nowMs) const
    {
        return queued == 0 ? m_freeAt : std::max(m_freeAt, nowMs) + TimeFor(queued);
    }
    // Takes up to `max` bytes from the front of `queue` for the line.
    std::string Take(std::string& queue, size_t max, uint64_t nowMs)
    {
        std::string out;
        if (queue.size() <= max) {
            out.swap(queue);
        } else {
            out = queue.substr(0, max);
            queue.erase(0, max);
        }
        Sent(out.size(), nowMs);
        return out;
    }
    // The peer answered the last thing we wrote, so it has read all of it.
    void PeerHasReadAll(uint64_t nowMs) { m_freeAt = std::min(m_freeAt, nowMs); }

    uint64_t TimeFor(size_t count) const { return LineTimeFor(count, m_rate); }

private:
    uint32_t m_rate;
    uint64_t m_freeAt;
};

} // namespace ulvport
