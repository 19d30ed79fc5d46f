// The layout's view of an image's loaded picture.
#include "display/core/PagePicture.h"

#include "display/core/dib/CPageDibFile.h"

PictureSize SizeOfPicture(const CPageDibFile& picture)
{
    return PictureSize{static_cast<std::int16_t>(picture.Width()), static_cast<std::int16_t>(picture.Height())};
}

void DrawPicture(CPageDibFile& picture, DrawDevice& dc, PagePalette& palette, const PictureBox& box, bool rebuild)
{
    if (box.width == picture.Width() && box.height == picture.Height())
        picture.Draw(dc, palette, 0, 0, box.x, box.y, 0, 0, rebuild);
    else
        picture.StretchDraw(dc, palette, box.x, box.y, box.width, box.height, rebuild);
}
