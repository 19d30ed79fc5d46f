#include "ulvport/core/emulator/Scrollback.h"

#include <utility>

namespace ulvport {

Scrollback::Line& Scrollback::AppendNewest()
{
    if (!m_lines.empty() && m_lines.size() >= m_limit) {
        Line oldest = std::move(m_lines.front());
        m_lines.pop_front();
        m_lines.push_back(std::move(oldest));
    } else {
        m_lines.emplace_back();
    }
    return m_lines.back();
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
