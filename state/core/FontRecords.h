#pragma once
// The logical font record the page display, the terminal and the settings
// file share, and the slots of the page's font table.

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kLogFontFaceMax = 31;

// The system's logical font record: every attribute zero unless set.
// A positive height is a size in points as read from the file; the display
// turns it into a negative pixel height when it creates the font.
struct LogFont {
    std::int16_t height = 0;
    std::int16_t width = 0;
    std::int16_t escapement = 0;
    std::int16_t orientation = 0;
    std::int16_t weight = 0;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 0;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;  // up to kLogFontFaceMax characters

    bool operator==(const LogFont&) const = default;
};

// A font description plus its point size, kept apart because the font dialog
// replaces the description and reports the size separately.
struct FontSetting {
    LogFont font;
    std::int16_t size = 0;  // points

    bool operator==(const FontSetting&) const = default;
};

// Slots of the font table, in the order the page display keeps them.
enum class FontSlot : int {
    Normal = 0,
    FixedWidth,
    Terminal,
    Header1,
    Header2,
    Header3,
    Header4,
    Header5,
    Header6,
};
inline constexpr int kFontSlotCount = 9;

// The heading slot for level 1..6.
inline FontSlot HeaderSlot(int level)
{
    return static_cast<FontSlot>(static_cast<int>(FontSlot::Header1) + level - 1);
}
