#include "gif2bmp/core/GifFirstFrame.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "gif2bmp/core/Gif2Bmp.h"

namespace {

// giflib pulls its input through a callback; this one serves a byte span and
// never reads past its end.
struct MemoryInput {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int wanted)
{
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    if (wanted <= 0)
        return 0;
    const std::size_t count = std::min(static_cast<std::size_t>(wanted), input->data.size() - input->pos);
    if (count > 0)
        std::memcpy(out, input->data.data() + input->pos, count);
    input->pos += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

// Walks the records up to the first image descriptor, keeping the graphic
// control block that applies to it. False when the file ends or breaks first.
bool SkipToFirstImage(GifFileType* gif, GraphicsControlBlock& control)
{
    control = GraphicsControlBlock{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return false;
        if (type == IMAGE_DESC_RECORD_TYPE)
            return DGifGetImageDesc(gif) != GIF_ERROR;
        if (type != EXTENSION_RECORD_TYPE)
            return false;  // the trailer, or garbage, before any picture
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return false;
        // Each block starts with its length byte.
        if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr)
            DGifExtensionToGCB(block[0], block + 1, &control);
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return false;
        }
    }
}

// The frame's colours: its own table, else the global one, else a grey ramp
// so that a file without any table still shows its shapes.
std::vector<PictureColour> FrameColours(const GifFileType* gif)
{
    const ColorMapObject* map = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
    std::vector<PictureColour> colours;
    if (map != nullptr && map->Colors != nullptr && map->ColorCount > 0) {
        const int count = std::min(map->ColorCount, 256);
        for (int i = 0; i < count; ++i)
            colours.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
        return colours;
    }
    for (int i = 0; i < 256; ++i) {
        const auto level = static_cast<std::uint8_t>(i);
        colours.push_back({level, level, level});
    }
    return colours;
}

int ColourDistance(const PictureColour& c)
{
    const int dr = c.red - kGifPageGrey, dg = c.green - kGifPageGrey, db = c.blue - kGifPageGrey;
    return dr * dr + dg * dg + db * db;
}

// The index that shows the page grey: the transparent colour when the frame
// has one, else a grey entry added to the table, else (a full table) the
// entry nearest to grey.
std::uint8_t GreyIndex(std::vector<PictureColour>& colours, int transparent)
{
    const PictureColour grey{kGifPageGrey, kGifPageGrey, kGifPageGrey};
    const int count = static_cast<int>(colours.size());
    if (transparent >= 0 && transparent < count) {
        colours[static_cast<std::size_t>(transparent)] = grey;
        return static_cast<std::uint8_t>(transparent);
    }
    if (count < 256) {
        colours.push_back(grey);
        return static_cast<std::uint8_t>(count);
    }
    const auto nearest = std::min_element(colours.begin(), colours.end(),
        [](const PictureColour& a, const PictureColour& b) { return ColourDistance(a) < ColourDistance(b); });
    return static_cast<std::uint8_t>(nearest - colours.begin());
}

// The rows of the frame in the order the file delivers them.
std::vector<int> RowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    static constexpr int kStart[] = {0, 4, 2, 1};
    static constexpr int kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            rows.push_back(y);
    }
    return rows;
}

}  // namespace

std::optional<IndexedPicture> DecodeFirstGifFrame(std::span<const std::uint8_t> bytes)
{
    MemoryInput input{bytes, 0};
    int error = 0;
    GifHandle gif(DGifOpen(&input, ReadFromMemory, &error));
    if (!gif)
        return std::nullopt;
    GraphicsControlBlock control;
    if (!SkipToFirstImage(gif.get(), control))
        return std::nullopt;

    const GifImageDesc& frame = gif->Image;
    if (frame.Left < 0 || frame.Top < 0 || frame.Width < 0 || frame.Height < 0)
        return std::nullopt;
    // The canvas is the logical screen, grown to hold a frame that pokes out.
    const std::int64_t canvasWidth = std::max<std::int64_t>(gif->SWidth, std::int64_t{frame.Left} + frame.Width);
    const std::int64_t canvasHeight = std::max<std::int64_t>(gif->SHeight, std::int64_t{frame.Top} + frame.Height);
    if (canvasWidth <= 0 || canvasHeight <= 0 || canvasWidth > kGifMaxSide || canvasHeight > kGifMaxSide
        || canvasWidth * canvasHeight > kGifMaxPixels)
        return std::nullopt;

    IndexedPicture picture;
    picture.width = static_cast<int>(canvasWidth);
    picture.height = static_cast<int>(canvasHeight);
    picture.colours = FrameColours(gif.get());
    const int tableSize = static_cast<int>(picture.colours.size());
    const int transparent = control.TransparentColor;
    const std::uint8_t grey = GreyIndex(picture.colours, transparent);
    picture.indices.assign(static_cast<std::size_t>(canvasWidth * canvasHeight), grey);

    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width) + 1);
    for (int row : RowOrder(frame.Height, frame.Interlace)) {
        // A truncated or broken file keeps the rows that did arrive.
        if (frame.Width > 0 && DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR)
            break;
        std::uint8_t* target = picture.indices.data() + static_cast<std::size_t>(frame.Top + row) * picture.width
                               + frame.Left;
        for (int x = 0; x < frame.Width; ++x) {
            const int index = line[static_cast<std::size_t>(x)];
            if (index == transparent)
                target[x] = grey;
            else
                target[x] = index < tableSize ? static_cast<std::uint8_t>(index) : 0;
        }
    }
    return picture;
}
