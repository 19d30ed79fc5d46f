#include "tests/display/dib/DibTestSupport.h"

void CapturingDevice::DrawImage(int x, int y, const BitmapView& picture)
{
    RecordingDevice::DrawImage(x, y, picture);
    CapturedPicture copy{x, y, picture.width, picture.height, {}};
    for (int row = 0; row < picture.height; ++row) {
        const std::uint32_t* line = picture.pixels + static_cast<std::ptrdiff_t>(row) * picture.stride;
        copy.pixels.insert(copy.pixels.end(), line, line + picture.width);
    }
    pictures.push_back(std::move(copy));
}
