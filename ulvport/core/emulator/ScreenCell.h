// The cell record the emulator's screen and scrollback keep: smaller than a
// TermCell, turned into one when somebody reads it.
#pragma once

#include "ulvport/core/emulator/TermTypes.h"

#include <cstdint>
#include <vector>

namespace ulvport {

// The pen a cell was written with.
struct CellPen {
    enum Flag : uint8_t {
        Bold = 1, Underline = 2, Italic = 4, Blink = 8, Reverse = 16, Strike = 32,
        Protected = 64,  // DECSCA: kept by a selective erase
    };
    uint8_t flags = 0;
    TermColor fg;
    TermColor bg;

    void Set(Flag flag, bool on) { flags = on ? (flags | flag) : (flags & ~flag); }
    bool Has(Flag flag) const { return (flags & flag) != 0; }
};

struct ScreenCell {
    // The right half of a wide character: its cell holds no character of its own.
    static constexpr char32_t kContinuation = 0xFFFFFFFF;

    char32_t ch = 0;         // 0: blank
    char32_t combining = 0;  // first combining mark, if any
    CellPen pen;
};

using ScreenRow = std::vector<ScreenCell>;

// Cell col of a row as the view reads it: a character is wide when the cell
// after it is its continuation; past the row's end, blank.
TermCell CellOfRow(const ScreenRow& row, int col, bool reverseScreen = false);

}  // namespace ulvport
