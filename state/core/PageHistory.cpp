#include "state/core/PageHistory.h"

#include <algorithm>


void PageHistory::Fill(int slot, const std::string& path, const std::string& title,
                       const std::string& address)
{
    HistoryEntry& e = entries_[static_cast<std::size_t>(slot)];
    e.path = path.substr(0, kPathLimit);
    e.title = title.substr(0, kTitleLimit);
    e.address = address.substr(0, kAddressLimit);
    e.scrollPos = 0;
    e.docHeight = 1;
}

bool PageHistory::TitleElsewhere(const std::string& title, int exceptSlot) const
{
    for (int slot = 0; slot < count_; ++slot)
        if (slot != exceptSlot && entry(slot).title == title)
            return true;
    return false;
}

void PageHistory::Tell(const std::string& title) const
{
    if (observer_)
        observer_->TitleRecorded(title);
}

void PageHistory::Forget(const std::string& title) const
{
    if (observer_)
        observer_->TitleForgotten(title);
}

void PageHistory::RecordPage(const std::string& path, const std::string& title, const std::string& address)
{
    int slot = count_;
    if (count_ < kSlots) {
        ++count_;
    } else {
        // Slot 0 stays; the oldest page after it leaves, and its title leaves
        // the address list unless another page still carries it.
        const std::string& evicted = entry(1).title;
        if (!evicted.empty() && !TitleElsewhere(evicted, 1))
            Forget(evicted);
        std::move(entries_.begin() + 2, entries_.end(), entries_.begin() + 1);
        ++evictions_;
        slot = kSlots - 1;
    }
    Fill(slot, path, title, address);
    current_ = slot;
    top_ = slot;
    if (!entry(slot).title.empty())
        Tell(entry(slot).title);
}

std::optional<int> PageHistory::FindEntryByPath(const std::string& path) const
{
    for (int slot = 0; slot < count_; ++slot)
        if (entry(slot).path == path)
            return slot;
    return std::nullopt;
}

std::optional<int> PageHistory::FindEntryByTitle(const std::string& title) const
{
    if (title.empty())
        return std::nullopt;
    for (int slot = 0; slot < count_; ++slot)
        if (entry(slot).title == title)
            return slot;
    return std::nullopt;
}

template <typename Store>
void PageHistory::ForCurrentPage(Store store)
{
    if (count_ == 0)
        return;
    const std::string path = entry(current_).path;
    for (int slot = 0; slot < count_; ++slot)
        if (slot == current_ || entries_[static_cast<std::size_t>(slot)].path == path)
            store(entries_[static_cast<std::size_t>(slot)]);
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
        if (!(count_ > 1 && current_ > 0))
            return std::nullopt;
        target = 0;
        break;
    case HistoryMove::Previous:
        if (!(current_ > 0))
            return std::nullopt;
        target = current_ - 1;
        break;
    case HistoryMove::Next:
        if (!(current_ < top_))
            return std::nullopt;
        target = current_ + 1;
        break;
    }
    HistoryMovePlan plan{move, target, entry(target), top_, count_ == kSlots, evictions_};
    return plan;
}

void PageHistory::FinishMove(const HistoryMovePlan& plan)
{
    current_ = plan.target;
    top_ = plan.rememberedTop;
    // The open recorded the page again; on a full log that moved slots
    // 2..31 down by one. An open that found the document already on display
    // recorded nothing and moved nothing.
    if (plan.wasFull && evictions_ != plan.evictionsBefore) {
        if (current_ > 1)
            --current_;
        if (top_ > 1)
            --top_;
    }
}

std::optional<HistoryEntry> PageHistory::ClearForNewHomepage()
{
    std::optional<HistoryEntry> last;
    if (count_ > 0)
        last = entry(count_ - 1);
    count_ = 0;
    current_ = 0;
    top_ = 0;
    return last;
}

void PageHistory::RestoreOnlyEntry(const HistoryEntry& kept)
{
    entries_[0] = kept;
    count_ = 1;
    current_ = 0;
    top_ = 0;
    if (!kept.title.empty())
        Tell(kept.title);
}
