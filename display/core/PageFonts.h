#pragma once
// The page's eight font objects (normal, fixed width, header1..header6) made
// from the font table of the settings, their creation for the screen, and
// their scaling for a printer. A font object is the record it was created
// from, or empty when creation failed.

#include <array>
#include <cstdint>

#include "state/core/FontRecords.h"

using FontTable = std::array<FontSetting, kFontSlotCount>;

// The slots that have a page font object, in the order the view keeps them.
inline constexpr std::array<FontSlot, 8> kPageFontSlots = {
    FontSlot::Normal,  FontSlot::FixedWidth, FontSlot::Header1, FontSlot::Header2,
    FontSlot::Header3, FontSlot::Header4,    FontSlot::Header5, FontSlot::Header6,
};

class PageFontObject {
public:
    // A record without a face name makes no font.
    bool Create(const LogFont& record);
    void Delete() { m_exists = false; }
    bool Exists() const { return m_exists; }
    // The record it was made from; meaningful only when Exists().
    const LogFont& Record() const { return m_font; }

private:
    LogFont m_font;
    bool m_exists = false;
};

// (dpi x -points) / 72 in 16-bit arithmetic: a negative pixel character height.
std::int16_t PixelHeightForPoints(int dpi, std::int16_t points);

// Height = (printer dpi x height) / screen dpi, held to the 16-bit record.
bool ScaleFontForPrinter(int printerDpiY, int screenDpi, PageFontObject& font, const LogFont& record);
bool RestoreScreenFont(PageFontObject& font, const LogFont& record);

class PageFonts {
public:
    PageFontObject& Object(FontSlot slot);
    const PageFontObject& Object(FontSlot slot) const;
    PageFontObject& Heading(int level) { return Object(HeaderSlot(level)); }

    // At view creation: point sizes of the page slots become pixel heights at
    // `screenDpi` (in the table itself), then the eight objects are made.
    void CreateForScreen(FontTable& table, int screenDpi);
    void ScaleAllForPrinter(const FontTable& table, int printerDpiY, int screenDpi);
    void RestoreAllForScreen(const FontTable& table);

private:
    static std::size_t IndexOf(FontSlot slot);
    std::array<PageFontObject, kPageFontSlots.size()> m_objects;
};
