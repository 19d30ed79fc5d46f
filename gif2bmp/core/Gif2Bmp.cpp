#include "gif2bmp/core/Gif2Bmp.h"

#include <fstream>
#include <optional>

#include "gif2bmp/core/GifFirstFrame.h"
#include "gif2bmp/core/IndexedBmpWriter.h"

namespace {

// The whole file, or nothing when it cannot be read or is too large.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    if (length < 0 || static_cast<std::uint64_t>(length) > kGifMaxFileBytes)
        return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    in.read(reinterpret_cast<char*>(bytes.data()), length);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::unique_ptr<BmpFileImage> GifBytesToBmp(std::span<const std::uint8_t> gif)
{
    if (gif.size() > kGifMaxFileBytes)
        return nullptr;
    std::optional<IndexedPicture> picture = DecodeFirstGifFrame(gif);
    if (!picture)
        return nullptr;
    return std::make_unique<BmpFileImage>(WriteIndexedBmp(*picture));
}

std::unique_ptr<BmpFileImage> GIF2BMP(const char* path)
{
    if (path == nullptr)
        return nullptr;
    std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path);
    if (!bytes)
        return nullptr;
    return GifBytesToBmp(*bytes);
}
