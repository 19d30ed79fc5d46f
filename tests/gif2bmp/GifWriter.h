#pragma once
// Builds small GIF files in memory with giflib's encoder, for tests.

#include <cstdint>
#include <optional>
#include <vector>

struct GifTestColour {
    std::uint8_t red = 0, green = 0, blue = 0;
    bool operator==(const GifTestColour&) const = default;
};

struct GifTestFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<std::uint8_t> pixels;        // width * height indices, rows top to bottom
    std::vector<GifTestColour> localColours; // empty: use the global table
    std::optional<int> transparent;          // transparent colour index
};

struct GifTestFile {
    int screenWidth = 0, screenHeight = 0;
    std::vector<GifTestColour> globalColours;  // a power of two entries, or empty
    std::vector<GifTestFrame> frames;
};

std::vector<std::uint8_t> WriteTestGif(const GifTestFile& file);

// A frame covering a width x height screen, with pixel (x, y) = (x + y) % colours.
GifTestFrame DiagonalFrame(int width, int height, int colours);
