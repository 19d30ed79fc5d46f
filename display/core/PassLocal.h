#pragma once
// Part of one layout pass's state (internal to the display core).

#include <array>
#include <cstdint>

#include "document/core/HtmlCodes.h"

struct TableColumns;

// A stack of a few levels that counts, without storing, what goes deeper,
// so that end tags still pair with their start tags.
template <typename T, std::size_t N>
struct BoundedStack {
    std::array<T, N> items{};
    int depth = 0;     // items in use
    int overflow = 0;  // pushes beyond N

    void Push(const T& item)
    {
        if (depth < static_cast<int>(N)) items[static_cast<std::size_t>(depth++)] = item;
        else ++overflow;
    }
    void Pop()
    {
        if (overflow > 0) --overflow;
        else if (depth > 0) --depth;
    }
    bool Empty() const { return depth == 0; }
    bool Full() const { return overflow > 0; }
    const T& Top() const { return items[static_cast<std::size_t>(depth - 1)]; }
    T& Top() { return items[static_cast<std::size_t>(depth - 1)]; }
};

// An open table: its columns (null when they were not measured), the indent
// around it, and the cell the pen is in (-1 before the first of a row).
struct OpenTable {
    const TableColumns* columns = nullptr;
    std::int16_t outerIndent = 0;
    std::int16_t cell = -1;
};

// The pass state besides the pen and the line top.
struct PassLocal {
    std::int16_t lineMax = 0;
    std::int16_t indent = 0;
    bool inTitle = false;
    bool preformatted = false;
    bool plaintext = false;
    bool keepSpaces = false;
    bool linkStartPending = false;
    int listDepth = -1;
    std::array<std::int16_t, 10> counters{};
    int listKind = 0;  // -1 bulleted, 1 numbered
    bool markerDrawn = false;
    int lastMarkedDepth = 0;
    std::int16_t lastMarkedCounter = 0;
    bool listJustEnded = false;

    // Tags of today (BlockLayout.cpp).
    std::int16_t underline = 0;   // open u and ins
    std::int16_t strikeOut = 0;   // open s, strike and del
    BoundedStack<LineAlign, 32> blockAligns;  // center and aligned blocks
    LineAlign paragraphAlign = LINE_ALIGN_NONE;
    LineAlign headingAlign = LINE_ALIGN_NONE;
    BoundedStack<std::uint32_t, 16> fontColours;  // 0 for a font element without colour
    BoundedStack<OpenTable, 4> tables;
    std::int16_t cellRight = 0;  // window x where the text of a table cell ends; 0 when not in one
};
