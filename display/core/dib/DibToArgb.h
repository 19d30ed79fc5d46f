#pragma once
// Turns the bits of a bitmap into 32-bit pixels, top row first, for any of
// the formats DrawableGeometry accepts, bottom-up or top-down. Rows or
// pixels that lie past the end of the bits stay transparent; indices past
// the colour table show black.

#include <cstddef>
#include <cstdint>
#include <span>

#include "display/core/dib/DibFormat.h"
#include "display/core/dib/PageDibData.h"

// `pixelOffset`: where the rows start in the bits; `tableEntries`: how many
// colour-table entries (at offset 40) the pixels may index.
DeviceBitmap ConvertDibToArgb(std::span<const std::uint8_t> bits, const DibGeometry& geometry,
                              std::size_t pixelOffset, int tableEntries);
