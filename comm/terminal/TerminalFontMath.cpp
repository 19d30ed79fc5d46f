/*
 * Converts between point sizes and pixel heights in 64-bit integers and clamps each result to its
 * return type, so large inputs end at a limit instead of wrapping round.
 */
#include "comm/terminal/TerminalFontMath.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace termfont {

namespace {

int Clamped(long long value)
{
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return 0;
    const long long product = static_cast<long long>(a) * b;
    // Half the divisor added to the magnitude rounds to nearest: 11 points at 96 dpi give (1056 +
    // 36) / 72 = 15, where plain division gives 14.
    const long long half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(c);
    return Clamped(negative ? -magnitude : magnitude);
}

int PixelHeightFromPoints(int points, int dpi)
{
    return -MulDiv(points, dpi, 72);
}

std::int16_t TenthsFromPixelHeight(int pixelHeight, int dpi)
{
    if (dpi <= 0)
        return 0;
    // Truncates toward zero: -13 pixels at 96 dpi give 9360 / 96 = 97 tenths.
    const long long tenths = -(static_cast<long long>(pixelHeight) * 720) / dpi;
    return static_cast<std::int16_t>(std::clamp<long long>(tenths, std::numeric_limits<std::int16_t>::min(),
                                                           std::numeric_limits<std::int16_t>::max()));
}

int PixelHeightFromTenths(int tenths, int dpi)
{
    return Clamped(static_cast<long long>(dpi) * -static_cast<long long>(tenths) / 720);
}

} // namespace termfont
