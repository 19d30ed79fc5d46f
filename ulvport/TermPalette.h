// Colours of the terminal's cells on the screen, in the three colour modes of
// the comm window: colour, black and white, gray shades.
#pragma once

#include "ulvport/core/emulator/TermTypes.h"

#include <QColor>

namespace ulvport {

enum class TermColorMode : int { Color = 0, BlackWhite = 1, Gray = 2 };

bool IsValidColorMode(int value);

struct TermCellColors {
    QColor foreground;
    QColor background;
};

// The 256-colour palette: 16 terminal colours, the 6x6x6 cube, 24 grays.
QColor PaletteColor(uint8_t index);

// Colours of one cell. A bold cell with the default foreground is drawn
// bright when brightBold is set (PC screens have no bold font).
TermCellColors CellColors(const TermCell& cell, TermColorMode mode, bool brightBold, bool selected);

}  // namespace ulvport
