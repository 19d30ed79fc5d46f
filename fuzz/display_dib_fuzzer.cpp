// Any bytes as a BMP file: loaded through LoadFromMemory and through ReadFrom,
// measured and drawn twice into one shared palette. Loading may fail; nothing
// may read outside the data, and the sizes and palette stay within limits.

#include <cstdlib>
#include <sstream>

#include "display/core/RecordingDevice.h"
#include "display/core/dib/CPageDibFile.h"
#include "display/core/dib/PagePalette.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void MeasureAndDraw(CPageDibFile& dib, PagePalette& palette, RecordingDevice& device)
{
    Check(dib.Width() >= 0 && dib.Width() <= kDibMaxSide);
    Check(dib.Height() >= 0 && dib.Height() <= kDibMaxSide);
    Check(dib.ColourCount() >= 0);
    dib.Draw(device, palette, 0, 0, 0, 0, 0, 0, true);
    dib.Draw(device, palette, 1, 1, 0, 0, 2, 2, false);
    const BitmapView view = dib.DeviceBitmapView();
    if (!view.empty()) {
        Check(view.width == dib.Width() && view.height == dib.Height());
        volatile std::uint32_t sink = view.pixels[static_cast<std::size_t>(view.height - 1) * view.stride + view.width - 1];
        (void)sink;
    }
    Check(palette.Used() <= kPagePaletteMaxEntries);
    Check(palette.Entries().size() <= static_cast<std::size_t>(kPagePaletteMaxEntries));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    RecordingDevice device;
    device.SetRecording(false);
    PagePalette palette;

    CPageDibFile fromMemory;
    LoadFromMemory(std::make_unique<BmpFileImage>(data, data + size), fromMemory);
    MeasureAndDraw(fromMemory, palette, device);

    CPageDibFile fromStream;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    fromStream.ReadFrom(in);
    MeasureAndDraw(fromStream, palette, device);

    CPageDib shared(fromStream);
    Check(shared.Width() == fromStream.Width());
    return 0;
}
