/*
 * Keeps the log of shown pages and the two indexes that steer Home, Previous and Next. A history
 * command calls PlanMove, the caller opens the target's file, which normally runs RecordPage, and
 * FinishMove then puts the indexes back where the command wanted them. The eviction counter links
 * the two ends of a move, and the observer hears of titles that come and go.
 */
#include "state/core/PageHistory.h"

#include <algorithm>


void PageHistory::Fill(int slot, const std::string& path, const std::string& title,
                       const std::string& address)
{
    HistoryEntry& e = m_entries[static_cast<std::size_t>(slot)];
    e.path = path.substr(0, kPathLimit);
    e.title = title.substr(0, kTitleLimit);
    e.address = address.substr(0, kAddressLimit);
    e.scrollPos = 0;
    // Height 1 stands in until SetDocumentHeight stores the laid-out one.
    e.docHeight = 1;
}

bool PageHistory::TitleElsewhere(const std::string& title, int exceptSlot) const
{
    for (int slot = 0; slot < m_count; ++slot)
        if (slot != exceptSlot && entry(slot).title == title)
            return true;
    return false;
}

void PageHistory::Tell(const std::string& title) const
{
    if (m_observer)
        m_observer->TitleRecorded(title);
}

void PageHistory::Forget(const std::string& title) const
{
    if (m_observer)
        m_observer->TitleForgotten(title);
}

void PageHistory::RecordPage(const std::string& path, const std::string& title, const std::string& address)
{
    int slot = m_count;
    if (m_count < kSlots) {
        ++m_count;
    } else {
        // Slot 0 stays; the oldest page after it leaves, and its title leaves
        // the address list unless another page still carries it.
        const std::string& evicted = entry(1).title;
        // This must precede the shift below: evicted refers into slot 1, which would then hold the
        // next page's title.
        if (!evicted.empty() && !TitleElsewhere(evicted, 1))
            Forget(evicted);
        // Slots 2 to 31 move to 1 to 30, leaving slot 31 to be refilled.
        std::move(m_entries.begin() + 2, m_entries.end(), m_entries.begin() + 1);
        ++m_evictions;
        slot = kSlots - 1;
    }
    Fill(slot, path, title, address);
    m_current = slot;
    // A newly recorded page is the end of Next, so nothing lies ahead of it until FinishMove
    // restores an earlier top.
    m_top = slot;
    if (!entry(slot).title.empty())
        Tell(entry(slot).title);
}

std::optional<int> PageHistory::FindEntryByPath(const std::string& path) const
{
    for (int slot = 0; slot < m_count; ++slot)
        if (entry(slot).path == path)
            return slot;
    return std::nullopt;
}

std::optional<int> PageHistory::FindEntryByTitle(const std::string& title) const
{
    // Pages may be recorded without a title, and an empty search would match the first of those.
    if (title.empty())
        return std::nullopt;
    for (int slot = 0; slot < m_count; ++slot)
        if (entry(slot).title == title)
            return slot;
    return std::nullopt;
}

template <typename Store>
void PageHistory::ForCurrentPage(Store store)
{
    if (m_count == 0)
        return;
    // The same file can occupy several slots, as going back records it again; storing into all of
    // them keeps their view state equal.
    const std::string path = entry(m_current).path;
    for (int slot = 0; slot < m_count; ++slot)
        if (slot == m_current || m_entries[static_cast<std::size_t>(slot)].path == path)
            store(m_entries[static_cast<std::size_t>(slot)]);
}

void PageHistory::SetScrollPosition(int pos)
{
    ForCurrentPage([pos](HistoryEntry& e) { e.scrollPos = pos; });
}

void PageHistory::SetDocumentHeight(std::int32_t height)
{
    ForCurrentPage([height](HistoryEntry& e) { e.docHeight = height; });
}

std::optional<HistoryMovePlan> PageHistory::PlanMove(HistoryMove move) const
{
    int target = 0;
    switch (move) {
    case HistoryMove::Home:
        if (!(m_count > 1 && m_current > 0))
            return std::nullopt;
        target = 0;
        break;
    case HistoryMove::Previous:
        if (!(m_current > 0))
            return std::nullopt;
        target = m_current - 1;
        break;
    case HistoryMove::Next:
        if (!(m_current < m_top))
            return std::nullopt;
        target = m_current + 1;
        break;
    }
    // The target entry is copied, because opening it may shift the slots.
    HistoryMovePlan plan{move, target, entry(target), m_top, m_count == kSlots, m_evictions};
    return plan;
}

// In a log of 5 pages, Previous from slot 4 plans target 3 and top 4. Opening records the page in
// slot 5, and this sets current to 3 and top to 4 again, so the new record lies beyond the reach
// of Next.
void PageHistory::FinishMove(const HistoryMovePlan& plan)
{
    m_current = plan.target;
    m_top = plan.rememberedTop;
    // The open recorded the page again; on a full log that moved slots
    // 2..31 down by one. An open that found the document already on display
    // recorded nothing and moved nothing.
    if (plan.wasFull && m_evictions != plan.evictionsBefore) {
        // Previous from slot 31 of a full log plans target 30 and top 31; after one eviction those
        // pages sit in 29 and 30. Slot 0 does not move, so its index must not change.
        if (m_current > 1)
            --m_current;
        if (m_top > 1)
            --m_top;
    }
}

// Only the indexes are reset and the observer is not told. The last entry is copied out first, so
// that RestoreOnlyEntry can put it back.
std::optional<HistoryEntry> PageHistory::ClearForNewHomepage()
{
    std::optional<HistoryEntry> last;
    if (m_count > 0)
        last = entry(m_count - 1);
    m_count = 0;
    m_current = 0;
    m_top = 0;
    return last;
}

void PageHistory::RestoreOnlyEntry(const HistoryEntry& kept)
{
    // Copies the entry whole instead of using Fill, which would reset its scroll position and
    // height.
    m_entries[0] = kept;
    m_count = 1;
    m_current = 0;
    m_top = 0;
    if (!kept.title.empty())
        Tell(kept.title);
}
