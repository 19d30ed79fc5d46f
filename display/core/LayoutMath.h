#pragma once
// Fixed-width arithmetic of the layout: document y values are 32-bit and x
// values 16-bit, and a page that outgrows them wraps around as those
// registers do, instead of overflowing (which C++ leaves undefined).

#include <cstdint>

inline std::int32_t Wrap32(std::int64_t value)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

inline std::int16_t Wrap16(std::int64_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}
