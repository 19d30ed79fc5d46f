#pragma once
// Which pictures a name points at, by the spellings pages and cache names use:
// GIF and BMP go through the program's own converters, PNG, JPEG and WebP
// through the picture decoder of the window side. A cache name keeps at most
// four characters of extension, so "a.jpeg" is cached as "a.jpe" and "a.webp"
// as "a.web"; both spellings count.

#include <optional>
#include <string_view>

enum class PictureFormat { Gif, Bmp, Png, Jpeg, Webp };

// The format a name (an image's src or a cache file name) names, looking for
// the extension anywhere in it as the image loaders always have; none for a
// name that names no picture.
std::optional<PictureFormat> PictureFormatOfName(std::string_view name);

// Only the formats a cache file name can end with: the test for a link whose
// target is a picture (a page address holding ".gif" somewhere is no picture).
std::optional<PictureFormat> PictureFormatOfCacheName(std::string_view name);

inline bool NamesPicture(std::string_view name) { return PictureFormatOfName(name).has_value(); }
