#pragma once
// A page bitmap: a handle on a shared, reference-counted body. Copying a
// handle shares the body; Release lets go of it and starts afresh with an
// empty one. The base class cannot load anything itself; CPageDibFile can.

#include <cstdint>
#include <istream>
#include <span>

#include "display/core/BitmapView.h"
#include "display/core/dib/DibFormat.h"
#include "display/core/dib/PageDibData.h"

class DrawDevice;
class PagePalette;

class CPageDib {
public:
    CPageDib();
    CPageDib(const CPageDib& other);
    CPageDib& operator=(const CPageDib& other);
    virtual ~CPageDib();

    // Loading: true on success. The base class loads nothing.
    virtual bool ReadFrom(std::istream& in);
    virtual bool LoadFile(const char* path);
    // Entries of the colour table: 2, 16 or 256 for 1, 4 or 8 bits per pixel.
    virtual int ColourCount() const;
    // ColourCount, cut to the entries that really lie in the bits.
    int ColourTableEntries() const;

    // Drops this handle's share of the body and attaches a fresh empty one.
    void Release();

    bool HasBits() const { return !m_body->bits.empty(); }
    std::span<const std::uint8_t> Bits() const { return m_body->bits; }
    std::uint32_t ReferenceCount() const { return m_body->referenceCount; }
    std::uint32_t RowSize() const { return m_body->rowSize; }

    // The size the page gives the bitmap; 0 x 0 for one that cannot be drawn.
    int Width() const;
    int Height() const;

    // Whether the body's colours are in the given shared palette.
    bool HasPaletteIn(const PagePalette& palette) const;
    // Records that the body's colours went into the shared palette.
    void SetPalette(const PagePalette& palette);

    // Converts the bits into the pixels that drawing copies.
    void MakeDeviceBitmap();
    bool HasDeviceBitmap() const { return m_body->hasDeviceBitmap; }
    // The device bitmap; empty before the first draw or when it cannot be made.
    BitmapView DeviceBitmapView() const;

    // Draws the part (xs, ys, cx, cy) of the bitmap with its top-left at
    // (x, y); cx and cy of 0 mean the bitmap's own width and height. The first
    // draw adds the colours to the shared palette and makes the device bitmap;
    // `rebuild` (re-layout passes) makes it again.
    void Draw(DrawDevice& device, PagePalette& palette, int xs, int ys, int x, int y, int cx, int cy,
              bool rebuild);
    // Draws the whole bitmap stretched to `width` x `height` at (x, y), with
    // the same first-draw and rebuild steps.
    void StretchDraw(DrawDevice& device, PagePalette& palette, int x, int y, int width, int height, bool rebuild);

protected:
    PageDibData& Body() { return *m_body; }
    const PageDibData& Body() const { return *m_body; }
private:
    // The palette and device bitmap steps before a draw; the device bitmap.
    BitmapView PrepareToDraw(PagePalette& palette, bool rebuild);
    // The sizes and format when the bits hold a bitmap that can be drawn.
    std::optional<DibGeometry> Geometry() const;
    void Attach(PageDibData* body);
    void Detach();

    PageDibData* m_body;
};
