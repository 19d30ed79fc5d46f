#pragma once
// A ready-to-draw picture handed from the image code to a drawing device:
// 32-bit 0xAARRGGBB pixels, rows top to bottom, `stride` pixels per row.
// The image code owns the pixels; the view is valid until the image changes.

#include <cstdint>

struct BitmapView {
    int width = 0;
    int height = 0;
    int stride = 0;
    const std::uint32_t* pixels = nullptr;

    bool empty() const { return width <= 0 || height <= 0 || pixels == nullptr; }
};
