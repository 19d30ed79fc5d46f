#pragma once
// Pictures of every format the page shows, turned into the page's bitmap
// record: GIF through the GIF converter, BMP as it is, PNG, JPEG and WebP
// through Qt's image readers (WebP where its plugin is installed). The
// decoded ones become 24-bit BMP file images, their transparent parts laid on
// the page grey as GIF's are, so the layout and drawing code only ever sees
// bitmaps. The limits are those of the GIF path: bytes of the file, pixels on
// a side and in all.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "document/core/PictureNames.h"
#include "gif2bmp/core/Gif2Bmp.h"

class CPageDibFile;
struct HtmlImage;

inline constexpr std::size_t kPictureMaxFileBytes = kGifMaxFileBytes;
inline constexpr int kPictureMaxSide = kGifMaxSide;
inline constexpr std::int64_t kPictureMaxPixels = kGifMaxPixels;

// The BMP file image of the picture in `bytes`, taken as `format`: GIF and
// BMP by name, as their own loaders always took them; PNG, JPEG and WebP by
// the signature of the bytes (so a PNG under a .jpg name still shows), and
// only those three go to Qt's readers. Null when the bytes hold no picture
// within the limits.
std::unique_ptr<BmpFileImage> DecodePictureBytes(std::span<const std::uint8_t> bytes, PictureFormat format);

// Gives `image` the bitmap of the picture file at `path`: true when it
// loaded. A GIF or a decoded picture that cannot be read leaves the image
// without a bitmap (its alternative text stays); a BMP that cannot be read
// leaves a bitmap without bits (the image then takes no room).
bool AttachPicture(HtmlImage& image, const std::string& path, PictureFormat format);
