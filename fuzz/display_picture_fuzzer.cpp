// Any bytes through the decoding entry of the page's pictures, taken as each
// format in turn: a result must be a BMP file image that loads into a page
// bitmap no larger than the limits, whose every pixel can be drawn.

#include <cstdlib>
#include <cstring>

#include "display/core/RecordingDevice.h"
#include "display/core/dib/CPageDibFile.h"
#include "display/core/dib/PagePalette.h"
#include "display/view/PictureDecoder.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    for (PictureFormat format :
         {PictureFormat::Gif, PictureFormat::Bmp, PictureFormat::Png, PictureFormat::Jpeg, PictureFormat::Webp}) {
        std::unique_ptr<BmpFileImage> bmp = DecodePictureBytes(bytes, format);
        if (!bmp)
            continue;
        // A picture of today that Qt read comes out as a 24-bit BMP that must
        // load; one that is a GIF or BMP inside goes the old ways.
        const bool oldKind = size >= 2 && (std::memcmp(data, "BM", 2) == 0 || std::memcmp(data, "GI", 2) == 0);
        const bool decoded = format != PictureFormat::Bmp && format != PictureFormat::Gif && !oldKind;
        CPageDibFile dib;
        const bool loaded = LoadFromMemory(std::move(bmp), dib);
        Check(loaded || !decoded);
        if (!loaded)
            continue;
        if (decoded) {
            Check(dib.Width() > 0 && dib.Width() <= kPictureMaxSide);
            Check(dib.Height() > 0 && dib.Height() <= kPictureMaxSide);
            Check(std::int64_t{dib.Width()} * dib.Height() <= kPictureMaxPixels);
        }
        RecordingDevice device;
        device.SetRecording(false);
        PagePalette palette;
        dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, true);
        const BitmapView view = dib.DeviceBitmapView();
        if (!view.empty()) {
            volatile std::uint32_t sink =
                view.pixels[static_cast<std::size_t>(view.height - 1) * view.stride + view.width - 1];
            (void)sink;
        }
    }
    return 0;
}
