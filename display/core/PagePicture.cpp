// The layout's view of an image's loaded picture.
#include "display/core/PagePicture.h"

#include "display/core/dib/CPageDibFile.h"

PictureSize SizeOfPicture(const CPageDibFile& picture)
{
    return PictureSize{static_cast<std::int16_t>(picture.Width()), static_cast<std::int16_t>(picture.Height())};
}

void DrawPicture(CPageDibFile& picture, DrawDevice& dc, PagePalette& palette, int x, int y, bool rebuild)
{
    picture.Draw(dc, palette, 0, 0, x, y, 0, 0, rebuild);
}
