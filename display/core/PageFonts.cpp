// The page font objects: creation, printer scaling and restoring.
#include "display/core/PageFonts.h"

#include <algorithm>
#include <cstdint>

bool PageFontObject::Create(const LogFont& record)
{
    m_exists = !record.faceName.empty();
    if (m_exists) m_font = record;
    return m_exists;
}

std::int16_t PixelHeightForPoints(int dpi, std::int16_t points)
{
    const auto product = static_cast<std::int16_t>(dpi * -points);
    return static_cast<std::int16_t>(product / 72);
}

bool ScaleFontForPrinter(int printerDpiY, int screenDpi, PageFontObject& font, const LogFont& record)
{
    LogFont scaled = record;
    // A screen resolution of 0 would divide by zero; fonts then keep their height.
    if (screenDpi > 0) {
        // The product outgrows 16 bits at printer resolutions (1200 dpi from
        // 21 points on); only the printed height has to fit the record.
        const std::int64_t height = std::int64_t{printerDpiY} * record.height / screenDpi;
        scaled.height = static_cast<std::int16_t>(std::clamp<std::int64_t>(height, INT16_MIN, INT16_MAX));
    }
    font.Delete();
    return font.Create(scaled);
}

bool RestoreScreenFont(PageFontObject& font, const LogFont& record)
{
    font.Delete();
    return font.Create(record);
}

std::size_t PageFonts::IndexOf(FontSlot slot)
{
    for (std::size_t i = 0; i < kPageFontSlots.size(); ++i)
        if (kPageFontSlots[i] == slot) return i;
    return 0;  // the terminal slot has no page object; the normal font stands in
}

PageFontObject& PageFonts::Object(FontSlot slot) { return m_objects[IndexOf(slot)]; }
const PageFontObject& PageFonts::Object(FontSlot slot) const { return m_objects[IndexOf(slot)]; }

void PageFonts::CreateForScreen(FontTable& table, int screenDpi)
{
    for (FontSlot slot : kPageFontSlots) {
        LogFont& record = table[static_cast<std::size_t>(slot)].font;
        if (record.height > 0) record.height = PixelHeightForPoints(screenDpi, record.height);
        Object(slot).Create(record);
    }
}

void PageFonts::ScaleAllForPrinter(const FontTable& table, int printerDpiY, int screenDpi)
{
    for (FontSlot slot : kPageFontSlots)
        ScaleFontForPrinter(printerDpiY, screenDpi, Object(slot), table[static_cast<std::size_t>(slot)].font);
}

void PageFonts::RestoreAllForScreen(const FontTable& table)
{
    for (FontSlot slot : kPageFontSlots)
        RestoreScreenFont(Object(slot), table[static_cast<std::size_t>(slot)].font);
}
