#pragma once
// Shared pieces of the bitmap tests: loading from bytes, and a recording
// device that also keeps a copy of every picture it is given.

#include <memory>
#include <vector>

#include "display/core/RecordingDevice.h"
#include "display/core/dib/CPageDibFile.h"

struct CapturedPicture {
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, top row first
    std::uint32_t at(int px, int py) const { return pixels.at(static_cast<std::size_t>(py * width + px)); }
};

class CapturingDevice : public RecordingDevice {
public:
    void DrawImage(int x, int y, const BitmapView& picture) override;
    std::vector<CapturedPicture> pictures;
};

inline bool LoadBytes(CPageDibFile& dib, const std::vector<std::uint8_t>& bytes)
{
    return LoadFromMemory(std::make_unique<BmpFileImage>(bytes), dib);
}
