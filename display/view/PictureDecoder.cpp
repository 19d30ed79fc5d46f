#include "display/view/PictureDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <fstream>
#include <string_view>

#include "display/core/dib/CPageDibFile.h"
#include "document/core/HtmlElement.h"

namespace {

// The allocation Qt may make for one picture: every pixel as 32 bits, and a
// little for the reader's own work.
constexpr int kReaderAllocationMegabytes = static_cast<int>((kPictureMaxPixels * 4) >> 20) + 16;

void PutLe16(BmpFileImage& out, std::size_t at, std::uint16_t value)
{
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutLe32(BmpFileImage& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One colour channel laid over the page grey with the pixel's alpha.
std::uint8_t OnPageGrey(int channel, int alpha)
{
    return static_cast<std::uint8_t>((channel * alpha + kGifPageGrey * (255 - alpha) + 127) / 255);
}

// A 24-bit, bottom-up, uncompressed BMP file image of `picture`.
std::unique_ptr<BmpFileImage> WriteBmp24(const QImage& picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return nullptr;
    const std::size_t width = static_cast<std::size_t>(argb.width());
    const std::size_t height = static_cast<std::size_t>(argb.height());
    const std::size_t rowBytes = (width * 3 + 3) / 4 * 4;
    const std::size_t offset = kDibFileHeaderBytes + kDibInfoHeaderBytes;
    auto out = std::make_unique<BmpFileImage>(offset + rowBytes * height, 0);
    BmpFileImage& bmp = *out;
    bmp[0] = 'B';
    bmp[1] = 'M';
    PutLe32(bmp, 2, static_cast<std::uint32_t>(bmp.size()));
    PutLe32(bmp, 10, static_cast<std::uint32_t>(offset));
    PutLe32(bmp, 14, static_cast<std::uint32_t>(kDibInfoHeaderBytes));
    PutLe32(bmp, 18, static_cast<std::uint32_t>(width));
    PutLe32(bmp, 22, static_cast<std::uint32_t>(height));
    PutLe16(bmp, 26, 1);
    PutLe16(bmp, 28, 24);
    PutLe32(bmp, 34, static_cast<std::uint32_t>(rowBytes * height));
    for (std::size_t y = 0; y < height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(argb.constScanLine(static_cast<int>(y)));
        std::uint8_t* row = bmp.data() + offset + (height - 1 - y) * rowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            const QRgb pixel = pixels[x];
            const int alpha = qAlpha(pixel);
            row[3 * x] = OnPageGrey(qBlue(pixel), alpha);
            row[3 * x + 1] = OnPageGrey(qGreen(pixel), alpha);
            row[3 * x + 2] = OnPageGrey(qRed(pixel), alpha);
        }
    }
    return out;
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view magic, std::size_t at = 0)
{
    if (bytes.size() < at + magic.size())
        return false;
    for (std::size_t i = 0; i < magic.size(); ++i)
        if (bytes[at + i] != static_cast<std::uint8_t>(magic[i]))
            return false;
    return true;
}

// What the bytes hold, by their signature. Only these formats are handed to
// Qt, so that no other reader it has (SVG, TIFF, ...) ever sees page bytes.
std::optional<PictureFormat> SniffedFormat(std::span<const std::uint8_t> bytes)
{
    if (StartsWith(bytes, "\x89PNG\r\n\x1a\n"))
        return PictureFormat::Png;
    if (StartsWith(bytes, "\xff\xd8\xff"))
        return PictureFormat::Jpeg;
    if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WEBP", 8))
        return PictureFormat::Webp;
    if (StartsWith(bytes, "GIF8"))
        return PictureFormat::Gif;
    if (StartsWith(bytes, "BM"))
        return PictureFormat::Bmp;
    return std::nullopt;
}

const char* QtFormatName(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Png: return "png";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Webp: return "webp";
    default: return "";
    }
}

std::unique_ptr<BmpFileImage> DecodeWithQt(std::span<const std::uint8_t> bytes, PictureFormat format)
{
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly))
        return nullptr;
    QImageReader reader(&buffer, QtFormatName(format));
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(kReaderAllocationMegabytes);
    // The first picture of an animation, as GIF's; the size is checked before
    // anything is decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0 || size.width() > kPictureMaxSide
        || size.height() > kPictureMaxSide
        || static_cast<std::int64_t>(size.width()) * size.height() > kPictureMaxPixels)
        return nullptr;
    QImage picture;
    if (!reader.read(&picture) || picture.isNull() || picture.width() > kPictureMaxSide
        || picture.height() > kPictureMaxSide
        || static_cast<std::int64_t>(picture.width()) * picture.height() > kPictureMaxPixels)
        return nullptr;
    return WriteBmp24(picture);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff length = in.tellg();
    in.seekg(0, std::ios::beg);
    if (!in || length < 0 || static_cast<std::uint64_t>(length) > kPictureMaxFileBytes)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length))
        return std::nullopt;
    return bytes;
}

}  // namespace

std::unique_ptr<BmpFileImage> DecodePictureBytes(std::span<const std::uint8_t> bytes, PictureFormat format)
{
    if (bytes.size() > kPictureMaxFileBytes)
        return nullptr;
    switch (format) {
    case PictureFormat::Gif:
        return GifBytesToBmp(bytes);
    case PictureFormat::Bmp:
        return std::make_unique<BmpFileImage>(bytes.begin(), bytes.end());
    case PictureFormat::Png:
    case PictureFormat::Jpeg:
    case PictureFormat::Webp:
        break;
    }
    // A picture of today is read by what it is, whatever its name says.
    const std::optional<PictureFormat> sniffed = SniffedFormat(bytes);
    if (!sniffed)
        return nullptr;
    switch (*sniffed) {
    case PictureFormat::Gif: return GifBytesToBmp(bytes);
    case PictureFormat::Bmp: return std::make_unique<BmpFileImage>(bytes.begin(), bytes.end());
    default: return DecodeWithQt(bytes, *sniffed);
    }
    return nullptr;
}

bool AttachPicture(HtmlImage& image, const std::string& path, PictureFormat format)
{
    if (format == PictureFormat::Bmp) {
        auto bitmap = std::make_shared<CPageDibFile>();
        const bool loaded = bitmap->LoadFile(path.c_str());
        image.bitmap = std::move(bitmap);
        return loaded;
    }
    std::unique_ptr<BmpFileImage> converted;
    if (format == PictureFormat::Gif) {
        converted = GIF2BMP(path.c_str());
    } else if (std::optional<std::vector<std::uint8_t>> bytes = ReadWholeFile(path)) {
        converted = DecodePictureBytes(*bytes, format);
    }
    if (!converted)
        return false;
    auto bitmap = std::make_shared<CPageDibFile>();
    const bool loaded = LoadFromMemory(std::move(converted), *bitmap);
    image.bitmap = std::move(bitmap);
    return loaded;
}
