// Lines that scrolled off the top of the screen, oldest first, bounded: when
// full, the oldest line goes. A line is the screen's own row, moved here as it
// is: lines scroll off far more often than anyone reads them back.
#pragma once

#include "ulvport/core/emulator/ScreenCell.h"

#include <cstddef>
#include <deque>

namespace ulvport {

class Scrollback {
public:
    using Line = ScreenRow;

    explicit Scrollback(size_t limit) : m_limit(limit) {}

    // Takes a line as the newest. Returns storage the caller may reuse: the
    // oldest line when the scrollback was full, the line itself when the
    // limit is 0, else an empty line.
    Line Push(Line&& line);
    // The newest line, removed; false when there is none.
    bool PopNewest(Line& line);
    void Clear() { m_lines.clear(); }
    void SetLimit(size_t limit);

    size_t Size() const { return m_lines.size(); }
    size_t Limit() const { return m_limit; }
    // Index 0 is the oldest line.
    const Line& At(size_t index) const { return m_lines[index]; }

private:
    std::deque<Line> m_lines;
    size_t m_limit;
};

}  // namespace ulvport
