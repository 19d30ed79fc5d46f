#pragma once
// What the layout needs of an image's loaded picture: its size and drawing
// it on a device. Kept apart so that the layout depends on the picture code
// only here.

#include <cstdint>

#include "display/core/DrawDevice.h"

class CPageDibFile;
class PagePalette;

struct PictureSize {
    std::int16_t width = 0;
    std::int16_t height = 0;
};

// Both 0 for a picture that holds no bits (its file failed to load).
PictureSize SizeOfPicture(const CPageDibFile& picture);
struct PictureBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// Draws the picture filling `box` (its own size on the screen, stretched on a
// printer); `rebuild` remakes the picture's device form first (re-layout
// passes, so a printer gets its own). The picture's colours join the page's
// shared palette at its first draw.
void DrawPicture(CPageDibFile& picture, DrawDevice& dc, PagePalette& palette, const PictureBox& box, bool rebuild);
