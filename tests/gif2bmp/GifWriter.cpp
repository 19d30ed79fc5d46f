#include "tests/gif2bmp/GifWriter.h"

#include <gif_lib.h>

#include <stdexcept>

namespace {

int AppendToVector(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

ColorMapObject* MakeMap(const std::vector<GifTestColour>& colours)
{
    if (colours.empty())
        return nullptr;
    std::vector<GifColorType> entries;
    for (const GifTestColour& c : colours)
        entries.push_back({c.red, c.green, c.blue});
    return GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
}

void Check(int result, const char* what)
{
    if (result == GIF_ERROR)
        throw std::runtime_error(what);
}

std::vector<int> FileRowOrder(int height, bool interlaced)
{
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            rows.push_back(y);
    return rows;
}

}  // namespace

std::vector<std::uint8_t> WriteTestGif(const GifTestFile& file)
{
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendToVector, &error);
    if (gif == nullptr)
        throw std::runtime_error("EGifOpen");
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = MakeMap(file.globalColours);
    Check(EGifPutScreenDesc(gif, file.screenWidth, file.screenHeight, 8, 0, global), "screen");
    GifFreeMapObject(global);
    for (const GifTestFrame& frame : file.frames) {
        if (frame.transparent) {
            GraphicsControlBlock control{};
            control.TransparentColor = *frame.transparent;
            GifByteType extension[4];
            const size_t length = EGifGCBToExtension(&control, extension);
            Check(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension), "gcb");
        }
        ColorMapObject* local = MakeMap(frame.localColours);
        Check(EGifPutImageDesc(gif, frame.left, frame.top, frame.width, frame.height, frame.interlaced, local),
              "image");
        GifFreeMapObject(local);
        for (int y : FileRowOrder(frame.height, frame.interlaced)) {
            std::vector<GifPixelType> line(frame.pixels.begin() + y * frame.width,
                                           frame.pixels.begin() + (y + 1) * frame.width);
            Check(EGifPutLine(gif, line.data(), frame.width), "line");
        }
    }
    Check(EGifCloseFile(gif, &error), "close");
    return out;
}

GifTestFrame DiagonalFrame(int width, int height, int colours)
{
    GifTestFrame frame;
    frame.width = width;
    frame.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.pixels.push_back(static_cast<std::uint8_t>((x + y) % colours));
    return frame;
}
