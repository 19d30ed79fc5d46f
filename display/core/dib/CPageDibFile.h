#pragma once
// The page bitmap made for every inline image: loaded from a BMP file in the
// cache or from the BMP file image the GIF converter returns.

#include <cstdint>
#include <memory>

#include "display/core/dib/CPageDib.h"
#include "display/core/dib/DibFormat.h"
#include "gif2bmp/core/Gif2Bmp.h"

class CPageDibFile : public CPageDib {
public:
    bool ReadFrom(std::istream& in) override;
    bool LoadFile(const char* path) override;
    // The colour-table length: what lies between the info header and the
    // pixel rows, and never more than the file can hold.
    int ColourCount() const override;

    const BitmapFileHeader& FileHeader() const { return m_fileHeader; }
    std::int32_t ColourCap() const { return m_colourCap; }

private:
    friend bool LoadFromMemory(std::unique_ptr<BmpFileImage> source, CPageDibFile& bitmap);

    // Takes the bytes after the file header as the bits, for a file of
    // `totalSize` bytes. False (and no bits) when they cannot be a bitmap.
    bool TakeBits(std::vector<std::uint8_t> bits, std::uint64_t totalSize);

    std::int32_t m_colourCap = 0;
    BitmapFileHeader m_fileHeader;
};

// Loads `bitmap` from a complete BMP file image and frees the image, whatever
// the outcome; a null image gives false and frees nothing.
bool LoadFromMemory(std::unique_ptr<BmpFileImage> source, CPageDibFile& bitmap);
