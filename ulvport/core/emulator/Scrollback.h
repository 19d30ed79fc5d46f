// Lines that scrolled off the top of the screen, oldest first, bounded: when
// full, the oldest line goes. A line holds the screen library's own cell
// records, copied as they are: lines scroll off far more often than anyone
// reads them back, so turning them into TermCells waits for the reader.
#pragma once

#include <cstddef>
#include <deque>
#include <vector>

namespace ulvport {

class Scrollback {
public:
    using Line = std::vector<unsigned char>;

    explicit Scrollback(size_t limit) : m_limit(limit) {}

    // Appends a line as the newest and returns it for the caller to fill; when
    // the scrollback is full it recycles the oldest line's storage. Must not be
    // called with a limit of 0.
    Line& AppendNewest();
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
