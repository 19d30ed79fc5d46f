/*
 * Works out the two colours a cell is painted with. CellColors resolves foreground and background
 * for the colour mode, grays them if asked, and swaps them last, so reverse video and selection
 * work alike in every mode.
 */
#include "ulvport/TermPalette.h"

#include <array>

namespace ulvport {

namespace {

constexpr uint8_t kDefaultForeground = 7;
constexpr uint8_t kBrightWhite = 15;

constexpr std::array<QRgb, 16> kTerminalColors = {
    qRgb(0, 0, 0),       qRgb(205, 0, 0),     qRgb(0, 205, 0),   qRgb(205, 205, 0),
    qRgb(0, 0, 238),     qRgb(205, 0, 205),   qRgb(0, 205, 205), qRgb(229, 229, 229),
    qRgb(127, 127, 127), qRgb(255, 0, 0),     qRgb(0, 255, 0),   qRgb(255, 255, 0),
    qRgb(92, 92, 255),   qRgb(255, 0, 255),   qRgb(0, 255, 255), qRgb(255, 255, 255),
};

// Only a default foreground reacts to brightDefault; explicit colours stay as the host set them.
QColor Resolve(const TermColor& color, bool foreground, bool brightDefault)
{
    switch (color.kind) {
    case TermColor::Kind::Rgb:
        return QColor(color.red, color.green, color.blue);
    case TermColor::Kind::Indexed:
        return PaletteColor(color.index);
    case TermColor::Kind::Default:
        break;
    }
    if (!foreground)
        return PaletteColor(0);
    return PaletteColor(brightDefault ? kBrightWhite : kDefaultForeground);
}

QColor Grayed(const QColor& color)
{
    // The weights add up to 1000, so white stays 255; the palette's red (205, 0, 0) becomes 61.
    const int level = (color.red() * 299 + color.green() * 587 + color.blue() * 114) / 1000;
    return QColor(level, level, level);
}

}  // namespace

bool IsValidColorMode(int value) { return value >= 0 && value <= 2; }

QColor PaletteColor(uint8_t index)
{
    if (index < 16)
        return QColor(kTerminalColors[index]);
    if (index < 232) {
        static constexpr int kLevels[] = {0, 95, 135, 175, 215, 255};
        const int cube = index - 16;
        // The offset is read as three base-6 digits: index 208 gives 192, digits 5, 2, 0, hence
        // (255, 135, 0).
        return QColor(kLevels[cube / 36], kLevels[cube / 6 % 6], kLevels[cube % 6]);
    }
    // Runs from 8 at index 232 to 238 at index 255.
    const int level = 8 + 10 * (index - 232);
    return QColor(level, level, level);
}

TermCellColors CellColors(const TermCell& cell, TermColorMode mode, bool brightBold, bool selected)
{
    TermCellColors colors;
    const bool bright = cell.attrs.bold && brightBold;
    // The cell's own colours are ignored here; bold is the only attribute that changes the shade.
    if (mode == TermColorMode::BlackWhite) {
        colors.foreground = PaletteColor(bright ? kBrightWhite : kDefaultForeground);
        colors.background = PaletteColor(0);
    } else {
        colors.foreground = Resolve(cell.fg, true, bright);
        colors.background = Resolve(cell.bg, false, false);
        if (mode == TermColorMode::Gray) {
            colors.foreground = Grayed(colors.foreground);
            colors.background = Grayed(colors.background);
        }
    }
    // Works as an exclusive or: a reversed cell inside the selection is swapped twice, so it shows
    // its normal colours and still stands out from its neighbours.
    if (cell.attrs.reverse != selected)
        std::swap(colors.foreground, colors.background);
    return colors;
}

}  // namespace ulvport
