// Plain types shared by the terminal emulator and whoever draws or drives it.
#pragma once

#include <cstdint>

namespace ulvport {

// Numbering kept as the comm object reports it.
enum class Emulation : int { Tty = 1, Ansi = 2, Vt52 = 3, Vt100 = 4 };

bool IsValidEmulation(int value);

struct TermColor {
    enum class Kind : uint8_t { Default, Indexed, Rgb };
    Kind kind = Kind::Default;
    uint8_t index = 0;  // palette entry 0..255 when Indexed
    uint8_t red = 0, green = 0, blue = 0;

    static TermColor Indexed(uint8_t i) { TermColor c; c.kind = Kind::Indexed; c.index = i; return c; }
    static TermColor Rgb(uint8_t r, uint8_t g, uint8_t b)
    {
        TermColor c; c.kind = Kind::Rgb; c.red = r; c.green = g; c.blue = b; return c;
    }
    bool operator==(const TermColor&) const = default;
};

struct TermAttrs {
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool blink = false;
    bool reverse = false;
    bool strike = false;
    bool operator==(const TermAttrs&) const = default;
};

// One character cell. A wide character occupies its cell (width 2) and the
// next one, which is a continuation (width 0, no character of its own).
struct TermCell {
    char32_t ch = 0;         // 0: blank
    char32_t combining = 0;  // first combining mark, if any
    uint8_t width = 1;
    TermAttrs attrs;
    TermColor fg;
    TermColor bg;
};

struct TermPos {
    int row = 0;
    int col = 0;
    bool operator==(const TermPos&) const = default;
};

// Half-open rectangle of cells, in screen rows (0 = top of the live screen).
struct TermRect {
    int startRow = 0, endRow = 0;
    int startCol = 0, endCol = 0;
    bool IsEmpty() const { return endRow <= startRow || endCol <= startCol; }
    TermRect United(const TermRect& other) const;
    bool operator==(const TermRect&) const = default;
};

// What changed on the screen since the last look.
struct TermDamage {
    TermRect rect;              // screen cells to redraw (empty: none)
    int linesScrolledOff = 0;   // lines that went into the scrollback
    bool scrollbackCleared = false;
    bool cursorMoved = false;
    int bells = 0;
    bool emulationChanged = false;  // the host switched VT52 to ANSI mode
    bool Any() const
    {
        return !rect.IsEmpty() || linesScrolledOff || scrollbackCleared || cursorMoved || bells || emulationChanged;
    }
};

enum class TermKey {
    Up, Down, Right, Left,
    Home, End, Insert, Delete, PageUp, PageDown,
    Enter, Tab, Backspace, Escape,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9,
    KpPeriod, KpComma, KpMinus, KpPlus, KpMultiply, KpDivide, KpEnter,
};

enum TermModifier : unsigned { ModNone = 0, ModShift = 1, ModAlt = 2, ModCtrl = 4 };

}  // namespace ulvport
