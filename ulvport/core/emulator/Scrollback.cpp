/*
 * Keeps a bounded queue of rows, adding and taking back at the newest end and discarding at the
 * oldest.
 */
#include "ulvport/core/emulator/Scrollback.h"

#include <utility>

namespace ulvport {

Scrollback::Line Scrollback::Push(Line&& line)
{
    if (m_limit == 0)
        return std::move(line);
    Line spare;
    // The evicted row's storage goes back to the caller, so a full scrollback can recycle rows.
    if (m_lines.size() >= m_limit) {
        spare = std::move(m_lines.front());
        m_lines.pop_front();
    }
    m_lines.push_back(std::move(line));
    return spare;
}

bool Scrollback::PopNewest(Line& line)
{
    if (m_lines.empty())
        return false;
    line = std::move(m_lines.back());
    m_lines.pop_back();
    return true;
}

void Scrollback::SetLimit(size_t limit)
{
    m_limit = limit;
    while (m_lines.size() > m_limit)
        m_lines.pop_front();
}

}  // namespace ulvport
