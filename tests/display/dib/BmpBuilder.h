#pragma once
// Builds BMP file images byte by byte for the tests, including ones that lie.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct BmpColour {
    std::uint8_t red = 0, green = 0, blue = 0;
};

struct BmpShape {
    int width = 1;
    int height = 1;
    int bitCount = 24;
    bool topDown = false;
    std::vector<BmpColour> table;  // written as (blue, green, red, 0)
    // The value of pixel (x, y), y counted from the top of the picture: an
    // index for 1/4/8 bits, 0xRRGGBB for 24 bits.
    std::function<std::uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
    std::optional<std::uint32_t> sizeField;    // default: the true size
    std::optional<std::uint32_t> offsetField;  // default: 54 + 4 * table entries
    std::uint32_t compression = 0;
};

std::vector<std::uint8_t> BuildBmp(const BmpShape& shape);

// 0xAARRGGBB as drawn, fully opaque.
std::uint32_t Opaque(std::uint32_t rgb);
