#pragma once
// The shared body of a page bitmap. Every handle (CPageDib) that shares it
// counts once; the last one to let go destroys it.

#include <cstdint>
#include <vector>

#include "display/core/BitmapView.h"

// The bitmap made ready for drawing: 32-bit 0xAARRGGBB pixels, top row first.
// Pixels the file never supplied stay 0 (fully transparent).
struct DeviceBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    BitmapView View() const { return {width, height, width, pixels.data()}; }
};

struct PageDibData {
    // Info header, colour table and pixel rows, without the file header;
    // empty when the bitmap holds nothing.
    std::vector<std::uint8_t> bits;
    // The shared page palette this body's colours went into (its identity),
    // 0 when none.
    std::uint32_t palette = 0;
    // Made from the bits at the first draw and again on every re-layout pass.
    bool hasDeviceBitmap = false;
    DeviceBitmap deviceBitmap;
    // Kept for bodies without bits.
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::uint32_t rowSize = 0;  // bytes per pixel row of the bits
    // Handles sharing the body. Wide enough that no number of handles wraps it.
    std::uint32_t referenceCount = 1;
};
