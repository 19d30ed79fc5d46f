#pragma once
// Run-length coded bitmaps (8 bits per pixel, and 4): the codes are followed
// from the bottom row up and every pixel they name is written through the
// colour table; pixels no code reaches stay transparent. Runs that leave the
// picture are cut at its edge, and the data ends where the bits end.

#include <cstdint>
#include <span>

#include "display/core/dib/DibFormat.h"
#include "display/core/dib/PageDibData.h"

inline constexpr std::uint32_t kDibRle8 = 1;
inline constexpr std::uint32_t kDibRle4 = 2;

// `table` holds 256 colours; `bitmap` is already sized and cleared.
void DecodeRleDib(std::span<const std::uint8_t> codes, const DibGeometry& geometry,
                  std::span<const std::uint32_t> table, DeviceBitmap& bitmap);
