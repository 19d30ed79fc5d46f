/*
 * Shares one reference-counted body among copied handles and turns its bitmap bits into pixels a
 * device can draw. Both draw calls go through PrepareToDraw, which adds the colours to the shared
 * palette and converts the bits when no device bitmap exists or a rebuild is asked for. The
 * palette mark and the converted pixels live in the body, so work done through one handle serves
 * its copies too.
 */
#include "display/core/dib/CPageDib.h"

#include <algorithm>

#include "display/core/DrawDevice.h"
#include "display/core/dib/DibFormat.h"
#include "display/core/dib/DibToArgb.h"
#include "display/core/dib/PagePalette.h"
#include "display/core/dib/PagePaletteBuilder.h"

CPageDib::CPageDib() : m_body(new PageDibData) {}

CPageDib::CPageDib(const CPageDib& other) : m_body(nullptr)
{
    Attach(other.m_body);
}

CPageDib& CPageDib::operator=(const CPageDib& other)
{
    // Assigning a handle to itself must do nothing: with a count of 1, Detach would delete the
    // body that Attach is about to take.
    if (m_body != other.m_body) {
        PageDibData* shared = other.m_body;
        Detach();
        Attach(shared);
    }
    return *this;
}

CPageDib::~CPageDib()
{
    Detach();
}

void CPageDib::Attach(PageDibData* body)
{
    m_body = body;
    ++m_body->referenceCount;
}

void CPageDib::Detach()
{
    if (--m_body->referenceCount == 0)
        delete m_body;
    m_body = nullptr;
}

void CPageDib::Release()
{
    Detach();
    // There is no Attach here, as in the constructor: a new body is relied on to start with a
    // count of one for this handle.
    m_body = new PageDibData;
}

bool CPageDib::ReadFrom(std::istream&)
{
    return false;
}

bool CPageDib::LoadFile(const char*)
{
    return false;
}

int CPageDib::ColourCount() const
{
    const std::optional<DibInfo> info = ParseDibInfo(m_body->bits);
    if (!info)
        return 0;
    switch (info->bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

int CPageDib::ColourTableEntries() const
{
    const std::size_t size = m_body->bits.size();
    if (size <= kDibInfoHeaderBytes)
        return 0;
    // 100 bytes after the header hold 25 four-byte entries, so a bitmap whose ColourCount is 256
    // reports 25.
    const std::size_t fit = (size - kDibInfoHeaderBytes) / 4;
    return static_cast<int>(std::min(static_cast<std::size_t>(std::max(ColourCount(), 0)), fit));
}

std::optional<DibGeometry> CPageDib::Geometry() const
{
    const std::optional<DibInfo> info = ParseDibInfo(m_body->bits);
    return info ? DrawableGeometry(*info) : std::nullopt;
}

int CPageDib::Width() const
{
    if (!HasBits())
        return m_body->width;
    const std::optional<DibGeometry> geometry = Geometry();
    return geometry ? geometry->width : 0;
}

int CPageDib::Height() const
{
    if (!HasBits())
        return m_body->height;
    const std::optional<DibGeometry> geometry = Geometry();
    return geometry ? geometry->height : 0;
}

bool CPageDib::HasPaletteIn(const PagePalette& palette) const
{
    return palette.Exists() && m_body->palette == palette.Identity();
}

void CPageDib::SetPalette(const PagePalette& palette)
{
    m_body->palette = palette.Identity();
}

void CPageDib::MakeDeviceBitmap()
{
    if (!HasBits())
        return;
    PageDibData& body = *m_body;
    // The old pixels go first, so bits that cannot be drawn leave no device bitmap instead of a
    // stale one.
    body.deviceBitmap = DeviceBitmap{};
    body.hasDeviceBitmap = false;
    const std::optional<DibGeometry> geometry = Geometry();
    if (!geometry)
        return;  // the device could not make one either: nothing is drawn
    const int colours = std::max(ColourCount(), 0);
    // The full ColourCount places the pixels, 1024 bytes past the header for 256 colours, while
    // the converter gets the cut count separately.
    const std::size_t pixelOffset = kDibInfoHeaderBytes + 4 * static_cast<std::size_t>(colours);
    body.deviceBitmap = ConvertDibToArgb(body.bits, *geometry, pixelOffset, ColourTableEntries());
    body.hasDeviceBitmap = true;
}

BitmapView CPageDib::DeviceBitmapView() const
{
    return m_body->hasDeviceBitmap ? m_body->deviceBitmap.View() : BitmapView{};
}

BitmapView CPageDib::PrepareToDraw(PagePalette& palette, bool rebuild)
{
    if (HasBits()) {
        if (!HasPaletteIn(palette) && ColourCount() > 0)
            MakePalette(*this, palette);
        if (!m_body->hasDeviceBitmap || rebuild)
            MakeDeviceBitmap();
    }
    return DeviceBitmapView();
}

void CPageDib::StretchDraw(DrawDevice& device, PagePalette& palette, int x, int y, int width, int height,
                           bool rebuild)
{
    const BitmapView whole = PrepareToDraw(palette, rebuild);
    if (!whole.empty() && width > 0 && height > 0)
        device.StretchImage(x, y, width, height, whole);
}

void CPageDib::Draw(DrawDevice& device, PagePalette& palette, int xs, int ys, int x, int y, int cx, int cy,
                    bool rebuild)
{
    const BitmapView whole = PrepareToDraw(palette, rebuild);
    if (whole.empty())
        return;
    // A start beyond the far edge is clamped to it, which leaves a width or height of zero; in a
    // bitmap 100 wide, xs 30 with cx 80 gets only the 70 columns that remain.
    xs = std::clamp(xs, 0, whole.width);
    ys = std::clamp(ys, 0, whole.height);
    BitmapView part = whole;
    part.width = std::min(cx > 0 ? cx : Width(), whole.width - xs);
    part.height = std::min(cy > 0 ? cy : Height(), whole.height - ys);
    part.pixels = whole.pixels + static_cast<std::size_t>(ys) * static_cast<std::size_t>(whole.stride) + xs;
    if (!part.empty())
        device.DrawImage(x, y, part);
}
