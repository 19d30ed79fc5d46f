#pragma once
// A picture of colour indices, rows top to bottom, with its colour table:
// what the GIF decoder hands to the BMP writer.

#include <cstdint>
#include <vector>

struct PictureColour {
    std::uint8_t red = 0, green = 0, blue = 0;
};

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<PictureColour> colours;  // 1 to 256 entries
    std::vector<std::uint8_t> indices;   // width * height, each < colours.size()
};
