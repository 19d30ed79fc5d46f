// Font keys and the default font table of AppSettings.
#include "state/core/AppSettings.h"

// The switch has no default, so a compiler can warn when a new slot lacks its key; a value outside
// the enumeration gets an empty string.
const char* FontKey(FontSlot slot)
{
    switch (slot) {
    case FontSlot::Normal: return "normal";
    case FontSlot::FixedWidth: return "fixedwidth";
    case FontSlot::Terminal: return "terminal";
    case FontSlot::Header1: return "header1";
    case FontSlot::Header2: return "header2";
    case FontSlot::Header3: return "header3";
    case FontSlot::Header4: return "header4";
    case FontSlot::Header5: return "header5";
    case FontSlot::Header6: return "header6";
    }
    return "";
}

namespace {

// The point size goes into both the record's height and the separate size, so the two agree from
// the start. The height stays positive, which marks it as points.
FontSetting MakeFont(const char* face, std::int16_t size, std::int16_t weight, bool italic)
{
    FontSetting setting;
    setting.font.faceName = face;
    setting.font.height = size;
    setting.font.weight = weight;
    setting.font.italic = italic ? 1 : 0;
    setting.size = size;
    return setting;
}

} // namespace

// Supplies the initial value of AppSettings::fonts. Entries are placed by slot number, so the
// order of the calls is free, but a slot left out would keep an empty face and size 0.
std::array<FontSetting, kFontSlotCount> AppSettings::DefaultFonts()
{
    std::array<FontSetting, kFontSlotCount> fonts;
    auto set = [&fonts](FontSlot slot, FontSetting value) {
        fonts[static_cast<std::size_t>(slot)] = std::move(value);
    };
    set(FontSlot::Terminal, MakeFont("Terminal", 9, 400, false));
    set(FontSlot::Normal, MakeFont("Times New Roman", 9, 400, false));
    set(FontSlot::FixedWidth, MakeFont("Terminal", 9, 400, false));
    set(FontSlot::Header1, MakeFont("Times New Roman", 20, 400, false));
    set(FontSlot::Header2, MakeFont("Times New Roman", 18, 400, false));
    set(FontSlot::Header3, MakeFont("Times New Roman", 16, 400, false));
    set(FontSlot::Header4, MakeFont("Times New Roman", 14, 400, false));
    set(FontSlot::Header5, MakeFont("Times New Roman", 12, 700, false));
    set(FontSlot::Header6, MakeFont("Times New Roman", 11, 400, true));
    return fonts;
}
