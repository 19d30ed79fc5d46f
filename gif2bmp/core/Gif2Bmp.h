#pragma once
// The GIF converter: a GIF file becomes a complete BMP file image in memory
// (file header, info header, colour table, pixel rows), which the image code
// then loads like any BMP. Only the first picture of an animation is kept;
// interlaced files come out in plain row order; transparent pixels take the
// page's grey so that the picture sits on the page as the page shows it.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// A complete BMP file held in memory. Whoever holds the pointer owns it.
using BmpFileImage = std::vector<std::uint8_t>;

// Limits of the converter. A GIF file past kGifMaxFileBytes, or whose picture
// would be wider or taller than kGifMaxSide or hold more than kGifMaxPixels,
// is refused.
inline constexpr std::size_t kGifMaxFileBytes = std::size_t{32} << 20;
inline constexpr int kGifMaxSide = 16384;
inline constexpr std::int64_t kGifMaxPixels = std::int64_t{16} << 20;

// The colour that transparent and uncovered pixels take: the page background.
inline constexpr std::uint8_t kGifPageGrey = 192;

// Converts the GIF file at `path`; null when the file cannot be read or is no
// GIF with a picture in it.
std::unique_ptr<BmpFileImage> GIF2BMP(const char* path);

// The same conversion for GIF bytes already in memory.
std::unique_ptr<BmpFileImage> GifBytesToBmp(std::span<const std::uint8_t> gif);
