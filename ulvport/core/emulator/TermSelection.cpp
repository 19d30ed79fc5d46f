/*
 * Tracks a mouse selection as a fixed anchor and a moving extent, which Begin() and End() put in
 * reading order whichever way the drag goes. Extend() moves only the extent, so Start() has to set
 * the anchor first. When the two ends meet, m_active is false, and Contains() and Text() give
 * nothing.
 */
#include "ulvport/core/emulator/TermSelection.h"

#include "ulvport/core/emulator/TerminalEmulator.h"

#include <algorithm>

namespace ulvport {

namespace {

bool Before(TermPos a, TermPos b) { return a.row < b.row || (a.row == b.row && a.col < b.col); }

}  // namespace

void TermSelection::Start(TermPos at)
{
    m_anchor = m_extent = at;
    m_active = false;
}

void TermSelection::Extend(TermPos to)
{
    m_extent = to;
    m_active = !(m_extent == m_anchor);
}

TermPos TermSelection::Begin() const { return Before(m_extent, m_anchor) ? m_extent : m_anchor; }
TermPos TermSelection::End() const { return Before(m_extent, m_anchor) ? m_anchor : m_extent; }

bool TermSelection::Contains(TermPos cell) const
{
    return m_active && !Before(cell, Begin()) && Before(cell, End());
}

void TermSelection::ShiftRows(int delta, int oldestRow)
{
    m_anchor.row += delta;
    m_extent.row += delta;
    // Clears as soon as the first row is too old, even if later rows are still there.
    if (Begin().row < oldestRow)
        Clear();
}

std::string TermSelection::Text(const TerminalEmulator& emulator) const
{
    std::string text;
    if (!m_active)
        return text;
    const TermPos begin = Begin();
    const TermPos end = End();
    const int cols = emulator.Cols();
    for (int row = begin.row; row <= end.row; ++row) {
        const int first = row == begin.row ? std::clamp(begin.col, 0, cols) : 0;
        const int last = row == end.row ? std::clamp(end.col, 0, cols) : cols;
        text += emulator.RowText(row, first, last);
        text += "\r\n";
    }
    return text;
}

}  // namespace ulvport
