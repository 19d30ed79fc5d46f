#pragma once
// The page history: a log of every page shown, in display order, in 32 fixed
// slots. Slot 0 keeps the first page of the run; when the log is full the
// oldest page after it (slot 1) makes room. `current` marks the page on
// display and `top` the furthest slot that Next may reach.
//
// Opening documents is the window side's work: the history commands here only
// plan a move (its target entry) and settle the indexes once the target's
// file has been opened, which records it again at the end of the log.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

struct HistoryEntry {
    std::string path;          // the local file the page was shown from, up to 127 characters
    std::string title;         // up to 127 characters
    std::string address;       // up to 255 characters
    int scrollPos = 0;         // vertical scroll-bar position of the page view
    std::int32_t docHeight = 0;  // laid-out page height; at least 1 once recorded

    bool operator==(const HistoryEntry&) const = default;
};

enum class HistoryMove { Home, Previous, Next };

// What a history command remembers while its target file is being opened.
struct HistoryMovePlan {
    HistoryMove move;
    int target = 0;             // the slot the command goes to
    HistoryEntry targetEntry;   // that slot as it was before the open moved anything
    int rememberedTop = 0;
    bool wasFull = false;
    std::uint64_t evictionsBefore = 0;
};

// Told when a title enters the log or leaves it, so that the main frame's
// address list follows the history.
class PageHistoryObserver {
public:
    virtual ~PageHistoryObserver() = default;
    // A page was recorded (or kept) under this title.
    virtual void TitleRecorded(const std::string& title) = 0;
    // The title left the log and no page still in it carries it.
    virtual void TitleForgotten(const std::string& title) = 0;
};

class PageHistory {
public:
    // Nobody is told until an observer is set; the history does not own it.
    void SetObserver(PageHistoryObserver* observer) { m_observer = observer; }

    static constexpr int kSlots = 32;
    static constexpr std::size_t kPathLimit = 127;
    static constexpr std::size_t kTitleLimit = 127;
    static constexpr std::size_t kAddressLimit = 255;

    // After a page file has been read and parsed: appends it (evicting slot 1
    // when full), makes it current and the end of Next, and selects its title
    // in the address list (through the observer).
    void RecordPage(const std::string& path, const std::string& title, const std::string& address);

    // The first slot holding exactly this path / this title.
    std::optional<int> FindEntryByPath(const std::string& path) const;
    std::optional<int> FindEntryByTitle(const std::string& title) const;

    // Store into the current entry and every entry for the same file.
    void SetScrollPosition(int pos);
    void SetDocumentHeight(std::int32_t height);

    // Enabling rules of Home Page, Previous and Next.
    bool CanGoHome() const { return m_count > 1 && m_current > 0; }
    bool CanGoPrevious() const { return m_count > 1 && m_current > 0; }
    bool CanGoNext() const { return m_current < m_top; }

    // The command's condition and target, or none when the command does nothing.
    std::optional<HistoryMovePlan> PlanMove(HistoryMove move) const;
    // After the target's file was opened: the target becomes current again
    // and Next reaches as far as before, corrected for the slot the open's
    // recording evicted when the log was full.
    void FinishMove(const HistoryMovePlan& plan);

    // The vertical range a restored page view gets.
    static std::int32_t RestoreRange(const HistoryEntry& entry)
    {
        return entry.docHeight < 1 ? 1 : entry.docHeight;
    }

    // Setup Homepage: empties the log and returns the entry that was last.
    std::optional<HistoryEntry> ClearForNewHomepage();
    // When the new homepage was already on display nothing was recorded: the
    // former last entry becomes the only one.
    void RestoreOnlyEntry(const HistoryEntry& entry);

    int count() const { return m_count; }
    int current() const { return m_current; }
    int top() const { return m_top; }
    // A slot outside 0..kSlots-1 throws rather than reading past the log.
    const HistoryEntry& entry(int slot) const { return m_entries.at(static_cast<std::size_t>(slot)); }
    // The entry of the page on display, or none while the log is empty.
    const HistoryEntry* CurrentEntry() const { return m_count > 0 ? &entry(m_current) : nullptr; }

private:
    void Tell(const std::string& title) const;
    void Forget(const std::string& title) const;

    void Fill(int slot, const std::string& path, const std::string& title, const std::string& address);
    bool TitleElsewhere(const std::string& title, int exceptSlot) const;
    template <typename Store>
    void ForCurrentPage(Store store);

    std::array<HistoryEntry, kSlots> m_entries{};
    int m_count = 0;
    int m_current = 0;
    int m_top = 0;
    std::uint64_t m_evictions = 0;  // times slot 1 was dropped; tells FinishMove whether slots moved
    PageHistoryObserver* m_observer = nullptr;
};
