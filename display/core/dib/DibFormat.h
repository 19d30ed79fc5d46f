#pragma once
// The layout of a device-independent bitmap as the image code keeps it: the
// 14-byte file header apart, then the "bits": a 40-byte info header, the
// colour table of (blue, green, red, reserved) entries, and the pixel rows.
// Readers here never look past the bytes they are given.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr std::size_t kDibFileHeaderBytes = 14;
inline constexpr std::size_t kDibInfoHeaderBytes = 40;
inline constexpr std::uint16_t kDibFileType = 0x4D42;  // "BM"

// Limits of the image code. A BMP file past kDibMaxFileBytes is not loaded;
// a bitmap wider or taller than kDibMaxSide (what the page's 16-bit sizes
// hold) or with more than kDibMaxPixels pixels loads but is never drawn, and
// then takes no room on the page.
inline constexpr std::size_t kDibMaxFileBytes = std::size_t{64} << 20;
inline constexpr int kDibMaxSide = 32767;
inline constexpr std::int64_t kDibMaxPixels = std::int64_t{1} << 24;

// Large bitmaps are copied in pieces of this size.
inline constexpr std::size_t kDibTransferPiece = 30720;

std::uint16_t ReadLe16(const std::uint8_t* at);
std::uint32_t ReadLe32(const std::uint8_t* at);

struct BitmapFileHeader {
    std::uint16_t type = 0;
    std::uint32_t size = 0;
    std::uint16_t reserved1 = 0;
    std::uint16_t reserved2 = 0;
    std::uint32_t offBits = 0;  // where the pixel rows start in the file
};

// The file header at the start of `file`; none when it holds fewer than 14 bytes.
std::optional<BitmapFileHeader> ParseFileHeader(std::span<const std::uint8_t> file);

// The fields of the info header that drawing needs.
struct DibInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;  // negative: rows run top to bottom
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
};

// Null when `bits` cannot hold an info header.
std::optional<DibInfo> ParseDibInfo(std::span<const std::uint8_t> bits);

// Bytes per pixel row, rounded up to whole 32-bit words; 0 when the width or
// bit count make no sense.
std::uint32_t DibRowBytes(const DibInfo& info);

// What a bitmap needs to be drawn: sizes in range, a format the image code
// converts (uncompressed 1, 4, 8, 16, 24 or 32 bits per pixel, run-length
// coded 4 or 8 bits per pixel bottom-up).
struct DibGeometry {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::uint32_t rowBytes = 0;
    std::uint32_t compression = 0;
};

std::optional<DibGeometry> DrawableGeometry(const DibInfo& info);
