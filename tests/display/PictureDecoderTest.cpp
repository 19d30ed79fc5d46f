// PNG, JPEG and WebP pictures through Qt's readers into the page's bitmap
// record: the size and colours come through, transparency lies on the page
// grey, pictures past the limits and bytes that are no picture give nothing,
// and a picture under another format's name still shows.

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>

#include <fstream>

#include "display/core/dib/CPageDibFile.h"
#include "display/core/dib/DibToArgb.h"
#include "display/view/PictureDecoder.h"
#include "document/core/HtmlElement.h"
#include "tests/retrieval/TempDir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A picture of four quarters: red, green, blue, and half-transparent white.
QImage Quarters(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool right = x >= width / 2, low = y >= height / 2;
            image.setPixel(x, y, !low ? (right ? qRgba(0, 255, 0, 255) : qRgba(255, 0, 0, 255))
                                      : (right ? qRgba(255, 255, 255, 128) : qRgba(0, 0, 255, 255)));
        }
    return image;
}

Bytes Encoded(const QImage& image, const char* format, int quality = 100)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return Bytes(data.begin(), data.end());
}

bool Writes(const char* format) { return QImageWriter::supportedImageFormats().contains(format); }

// The pixel at (x, y) of a loaded bitmap, as 0xRRGGBB.
struct Loaded {
    CPageDibFile dib;
    bool ok = false;
};

std::unique_ptr<Loaded> Load(const Bytes& bytes, PictureFormat format)
{
    auto loaded = std::make_unique<Loaded>();
    std::unique_ptr<BmpFileImage> bmp = DecodePictureBytes(bytes, format);
    if (bmp)
        loaded->ok = LoadFromMemory(std::move(bmp), loaded->dib);
    return loaded;
}

std::uint32_t PixelAt(CPageDibFile& dib, int x, int y)
{
    dib.MakeDeviceBitmap();
    const BitmapView view = dib.DeviceBitmapView();
    return view.pixels[y * view.stride + x] & 0xFFFFFF;
}

bool Near(std::uint32_t a, std::uint32_t b, int slack)
{
    for (int shift : {0, 8, 16})
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > slack)
            return false;
    return true;
}

}  // namespace

TEST(PictureDecoder, PngJpegAndWebpBecomeBitmapsOfTheirSizeAndColours)
{
    struct Case {
        const char* format;
        PictureFormat as;
        int slack;  // lossy formats come back close, not exact
    } cases[] = {
        {"png", PictureFormat::Png, 0},
        {"jpeg", PictureFormat::Jpeg, 40},
        {"webp", PictureFormat::Webp, 40},
    };
    for (const Case& c : cases) {
        if (!Writes(c.format)) {
            ADD_FAILURE() << c.format << " cannot be written here: is qt6-image-formats-plugins installed?";
            continue;
        }
        std::unique_ptr<Loaded> loaded = Load(Encoded(Quarters(40, 20), c.format), c.as);
        ASSERT_TRUE(loaded->ok) << c.format;
        EXPECT_EQ(loaded->dib.Width(), 40) << c.format;
        EXPECT_EQ(loaded->dib.Height(), 20) << c.format;
        EXPECT_TRUE(Near(PixelAt(loaded->dib, 5, 5), 0xFF0000, c.slack)) << c.format;
        EXPECT_TRUE(Near(PixelAt(loaded->dib, 35, 5), 0x00FF00, c.slack)) << c.format;
        EXPECT_TRUE(Near(PixelAt(loaded->dib, 5, 15), 0x0000FF, c.slack)) << c.format;
    }
}

TEST(PictureDecoder, TransparencyLiesOnThePageGrey)
{
    std::unique_ptr<Loaded> loaded = Load(Encoded(Quarters(40, 20), "png"), PictureFormat::Png);
    ASSERT_TRUE(loaded->ok);
    // Half-transparent white over grey 192: (255 * 128 + 192 * 127) / 255.
    EXPECT_TRUE(Near(PixelAt(loaded->dib, 35, 15), 0xE0E0E0, 1)) << std::hex << PixelAt(loaded->dib, 35, 15);

    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(qRgba(0, 0, 0, 0));
    loaded = Load(Encoded(clear, "png"), PictureFormat::Png);
    ASSERT_TRUE(loaded->ok);
    EXPECT_EQ(PixelAt(loaded->dib, 1, 1), 0xC0C0C0u);
}

TEST(PictureDecoder, APictureUnderAnotherFormatsNameStillShows)
{
    for (const char* format : {"png", "jpeg", "bmp"}) {
        std::unique_ptr<Loaded> loaded = Load(Encoded(Quarters(8, 6), format), PictureFormat::Webp);
        ASSERT_TRUE(loaded->ok) << format;
        EXPECT_EQ(loaded->dib.Width(), 8) << format;
        EXPECT_EQ(loaded->dib.Height(), 6) << format;
    }
    EXPECT_EQ(DecodePictureBytes(Encoded(Quarters(8, 6), "tiff"), PictureFormat::Png), nullptr)
        << "only the page's own formats are read";
}

TEST(PictureDecoder, PicturesPastTheLimitsAndBytesThatAreNoPictureGiveNothing)
{
    const Bytes png = Encoded(Quarters(40, 20), "png");
    struct Case {
        const char* label;
        Bytes bytes;
    } cases[] = {
        {"wider than the longest side", Encoded(QImage(kPictureMaxSide + 1, 1, QImage::Format_RGB32), "png")},
        {"taller than the longest side", Encoded(QImage(1, kPictureMaxSide + 1, QImage::Format_RGB32), "png")},
        {"more pixels than allowed", Encoded(QImage(4200, 4200, QImage::Format_Mono), "png")},
        {"text", Bytes{'<', 'h', 't', 'm', 'l', '>'}},
        {"a drawing Qt could read, but no picture of the page",
         Bytes{'<', 's', 'v', 'g', ' ', 'x', 'm', 'l', 'n', 's', '=', '"', 'h', 't', 't', 'p', ':', '/', '/', 'w',
               'w', 'w', '.', 'w', '3', '.', 'o', 'r', 'g', '/', '2', '0', '0', '0', '/', 's', 'v', 'g', '"', ' ',
               'w', 'i', 'd', 't', 'h', '=', '"', '4', '"', ' ', 'h', 'e', 'i', 'g', 'h', 't', '=', '"', '4', '"',
               '/', '>'}},
        {"nothing", Bytes{}},
        {"a PNG cut after its header", Bytes(png.begin(), png.begin() + 40)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodePictureBytes(c.bytes, PictureFormat::Png), nullptr) << c.label;
    EXPECT_NE(DecodePictureBytes(Encoded(QImage(4000, 4000, QImage::Format_Mono), "png"), PictureFormat::Png), nullptr)
        << "16 million pixels are still allowed";
}

// As with GIF, a decoded picture that cannot be read leaves the image without
// a bitmap, so its alternative text stays.
TEST(PictureDecoder, AttachingAFileGivesTheImageItsBitmapOrNone)
{
    TempDir dir;
    const Bytes jpeg = Encoded(Quarters(16, 16), "jpeg", 90);
    dir.Write("good.jpg", std::string(jpeg.begin(), jpeg.end()));
    dir.Write("bad.png", "not a picture");

    HtmlImage good;
    EXPECT_TRUE(AttachPicture(good, dir.File("good.jpg"), PictureFormat::Jpeg));
    ASSERT_TRUE(good.bitmap);
    EXPECT_EQ(good.bitmap->Width(), 16);

    HtmlImage bad;
    EXPECT_FALSE(AttachPicture(bad, dir.File("bad.png"), PictureFormat::Png));
    EXPECT_FALSE(bad.bitmap);

    HtmlImage missing;
    EXPECT_FALSE(AttachPicture(missing, dir.File("none.webp"), PictureFormat::Webp));
    EXPECT_FALSE(missing.bitmap);
}
