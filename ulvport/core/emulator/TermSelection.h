// A mouse selection on the terminal, in the emulator's row numbering (negative
// rows are scrollback). Positions are cell boundaries: the selection holds the
// cells from Begin() up to, not including, End(), in reading order.
#pragma once

#include "ulvport/core/emulator/TermTypes.h"

#include <string>

namespace ulvport {

class TerminalEmulator;

class TermSelection {
public:
    void Start(TermPos at);
    void Extend(TermPos to);
    void Clear() { m_anchor = m_extent = {}; m_active = false; }
    bool IsEmpty() const { return !m_active; }

    TermPos Begin() const;
    TermPos End() const;
    bool Contains(TermPos cell) const;

    // Keeps the selection on its text when lines move up into the scrollback;
    // clears it once it has left the scrollback.
    void ShiftRows(int delta, int oldestRow);

    // Each selected line, blanks at its end left out, followed by CR LF.
    std::string Text(const TerminalEmulator& emulator) const;

private:
    TermPos m_anchor;
    TermPos m_extent;
    bool m_active = false;
};

}  // namespace ulvport
