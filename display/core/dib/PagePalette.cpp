#include "display/core/dib/PagePalette.h"

#include <algorithm>

void PagePalette::Create(std::vector<PaletteEntry> entries, int used)
{
    if (entries.size() > static_cast<std::size_t>(kPagePaletteMaxEntries))
        entries.resize(kPagePaletteMaxEntries);
    m_entries = std::move(entries);
    m_used = std::clamp(used, 0, static_cast<int>(m_entries.size()));
    m_exists = true;
    ++m_identity;
    if (m_identity == 0)
        m_identity = 1;
}

void PagePalette::Append(std::span<const PaletteEntry> colours)
{
    const std::size_t room = static_cast<std::size_t>(kPagePaletteMaxEntries - m_used);
    const std::size_t count = std::min(colours.size(), room);
    m_entries.resize(static_cast<std::size_t>(m_used) + count);
    std::copy_n(colours.begin(), count, m_entries.begin() + m_used);
    m_used += static_cast<int>(count);
}

void PagePalette::Reset()
{
    m_exists = false;
    m_used = 0;
    m_entries.clear();
}
