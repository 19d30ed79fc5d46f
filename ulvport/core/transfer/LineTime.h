#pragma once
// How long a line takes to carry bytes, for the engines' waits.

#include <cstddef>
#include <cstdint>

namespace ulvport {

// The time the line needs for `count` bytes, with a tenth to spare: a line
// seldom carries quite its nominal rate. Nothing when the rate is not known.
inline uint64_t LineTimeFor(size_t count, uint32_t bytesPerSecond)
{
    if (bytesPerSecond == 0)
        return 0;
    uint64_t tenthsOfMs = static_cast<uint64_t>(count) * 11000;
    uint64_t per = static_cast<uint64_t>(bytesPerSecond) * 10;
    return (tenthsOfMs + per - 1) / per;
}

} // namespace ulvport
