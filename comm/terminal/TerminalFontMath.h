#pragma once
// The integer conversions between point sizes and pixel heights that the
// terminal font goes through. A negative height is a character height in
// pixels, the way the font records keep it.

#include <cstdint>

namespace termfont {

// a * b / c, rounded to the nearest integer (halves away from zero), done in
// 64 bits; 0 when c is 0.
int MulDiv(int a, int b, int c);

// -(points * dpi / 72): the pixel height of a size in points.
int PixelHeightFromPoints(int points, int dpi);
// -(pixelHeight * 720) / dpi: the size in tenths of a point of a pixel height.
std::int16_t TenthsFromPixelHeight(int pixelHeight, int dpi);
// dpi * -(tenths) / 720: the pixel height the terminal font is built with.
int PixelHeightFromTenths(int tenths, int dpi);

} // namespace termfont
