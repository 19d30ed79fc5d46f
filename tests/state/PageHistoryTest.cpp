// The page history: recording, eviction, the history commands' targets and
// index compensation, shared positions.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "state/core/PageHistory.h"

namespace {

// Records what the history tells the address list.
class RecordingFrame final : public PageHistoryObserver {
public:
    void TitleRecorded(const std::string& title) override { added.push_back(title); }
    void TitleForgotten(const std::string& title) override { removed.push_back(title); }

    // Both lists keep the order of the calls and any duplicates, so back() is the latest title.
    std::vector<std::string> added;
    std::vector<std::string> removed;
};

// Stands in for the window side: opening the file on display returns that
// document and records nothing; any other open records the page.
class Browser {
public:
    // The history is held by reference and must outlive the browser.
    explicit Browser(PageHistory& history) : m_history(history) {}

    // True when the page was recorded.
    bool Open(const std::string& path, const std::string& title = "")
    {
        // A false return means the log is untouched: no new slot and no eviction. Go passes that
        // on in lastMoveRecorded.
        if (path == m_shown)
            return false;
        m_shown = path;
        // The title is looked up and copied before RecordPage, which may drop or move the slot
        // found here. A page already on record keeps its first title, whatever the caller passes;
        // a new one without a title uses its path.
        const auto known = m_history.FindEntryByPath(path);
        const std::string pageTitle = known ? m_history.entry(*known).title : title.empty() ? path : title;
        m_history.RecordPage(path, pageTitle, "file://" + path);
        return true;
    }

    // A history command: false when its condition does not hold.
    bool Go(HistoryMove move)
    {
        // The order is fixed: plan, open, finish. Opening normally records the page again, and on
        // a full history that moves the slots, so the target has to be captured beforehand.
        // FinishMove then puts current and top where the plan says, in place of the newly recorded
        // slot.
        const auto plan = m_history.PlanMove(move);
        if (!plan)
            return false;
        lastPlan = *plan;
        lastMoveRecorded = Open(plan->targetEntry.path);
        m_history.FinishMove(*plan);
        return true;
    }

    const std::string& shown() const { return m_shown; }
    // These describe the latest move that went through; a refused one leaves them unchanged.
    HistoryMovePlan lastPlan{};
    bool lastMoveRecorded = false;

private:
    PageHistory& m_history;
    std::string m_shown;
};

class PageHistoryTest : public testing::Test {
protected:
    void SetUp() override { history.SetObserver(&frame); }

    // Both ends are included. The pages are opened without a title, so each is titled by its path.
    void VisitNumbered(int first, int last)
    {
        for (int i = first; i <= last; ++i)
            browser.Open("P" + std::to_string(i));
    }

    // Declaration order matters: members are destroyed in reverse, so the browser goes before the
    // history it refers to, and the history before its observer.
    RecordingFrame frame;
    PageHistory history;
    Browser browser{history};
};

TEST_F(PageHistoryTest, AfterStartUpEveryCommandIsDisabled)
{
    browser.Open("home");
    EXPECT_EQ(history.count(), 1);
    EXPECT_FALSE(history.CanGoHome());
    EXPECT_FALSE(history.CanGoPrevious());
    EXPECT_FALSE(history.CanGoNext());
    for (HistoryMove move : {HistoryMove::Home, HistoryMove::Previous, HistoryMove::Next})
        EXPECT_FALSE(history.PlanMove(move));
}

TEST_F(PageHistoryTest, RecordedEntryStartsAtTheTop)
{
    browser.Open("a", "Page A");
    // The two numbers are the scroll position and the document height, which starts at 1 and not
    // 0.
    const HistoryEntry expected{"a", "Page A", "file://a", 0, 1};
    EXPECT_EQ(history.entry(0), expected);
    EXPECT_EQ(frame.added, std::vector<std::string>{"Page A"});
}

TEST_F(PageHistoryTest, ExampleWalkThroughPreviousAndALink)
{
    for (const char* page : {"A", "B", "C"})
        browser.Open(page);
    EXPECT_EQ(history.current(), 2);
    EXPECT_EQ(history.top(), 2);

    // Slot 1 is the target. Opening B appends it as slot 3, yet current moves to 1 and top stays
    // at 2, as if nothing had been added.
    ASSERT_TRUE(browser.Go(HistoryMove::Previous));
    EXPECT_EQ(browser.shown(), "B");
    EXPECT_EQ(history.entry(3).path, "B");
    EXPECT_EQ(history.current(), 1);
    EXPECT_EQ(history.top(), 2);

    ASSERT_TRUE(browser.Go(HistoryMove::Previous));
    EXPECT_EQ(browser.shown(), "A");
    EXPECT_EQ(history.entry(4).path, "A");
    EXPECT_EQ(history.current(), 0);
    EXPECT_FALSE(history.CanGoPrevious());
    EXPECT_TRUE(history.CanGoNext());

    // A link, unlike a history command, makes its new slot both current and top.
    browser.Open("D");
    EXPECT_EQ(history.entry(5).path, "D");
    EXPECT_EQ(history.current(), 5);
    EXPECT_EQ(history.top(), 5);

    std::vector<std::string> walked;
    // The log is now A B C B A D. Previous walks back through the slots from 4 to 0, so the pages
    // recorded by the earlier moves turn up as well.
    while (browser.Go(HistoryMove::Previous))
        walked.push_back(browser.shown());
    EXPECT_EQ(walked, (std::vector<std::string>{"A", "B", "C", "B", "A"}));
    EXPECT_EQ(history.current(), 0);
    EXPECT_EQ(history.top(), 5);
}

TEST_F(PageHistoryTest, NextStopsAtTheRememberedTop)
{
    for (const char* page : {"A", "B", "C"})
        browser.Open(page);
    // After two steps back the log reads A B C B A, with current at 0 and top at 2. Next must stop
    // at slot 2 although slots 3 and 4 are filled; they are traces of the moves.
    browser.Go(HistoryMove::Previous);
    browser.Go(HistoryMove::Previous);
    ASSERT_TRUE(browser.Go(HistoryMove::Next));
    EXPECT_EQ(browser.shown(), "B");
    ASSERT_TRUE(browser.Go(HistoryMove::Next));
    EXPECT_EQ(browser.shown(), "C");
    EXPECT_FALSE(history.CanGoNext());
    EXPECT_FALSE(browser.Go(HistoryMove::Next));
}

TEST_F(PageHistoryTest, HomeGoesToSlotZero)
{
    for (const char* page : {"home", "B", "C"})
        browser.Open(page);
    ASSERT_TRUE(history.CanGoHome());
    ASSERT_TRUE(browser.Go(HistoryMove::Home));
    EXPECT_EQ(browser.shown(), "home");
    EXPECT_EQ(history.current(), 0);
    // The homepage was recorded again in slot 3, but top still marks C, so Next can lead back
    // there.
    EXPECT_EQ(history.top(), 2);
    EXPECT_FALSE(history.CanGoHome());
}

TEST_F(PageHistoryTest, FullHistoryDropsSlotOneAndItsTitle)
{
    VisitNumbered(0, 31);
    ASSERT_EQ(history.count(), 32);
    EXPECT_TRUE(frame.removed.empty());
    // The 33rd page finds all 32 slots taken. Slot 0 is kept for the homepage, so slot 1 is
    // dropped and the slots from 2 up each move down by one.
    browser.Open("P32");
    EXPECT_EQ(history.count(), 32);
    EXPECT_EQ(history.entry(0).path, "P0");
    EXPECT_EQ(history.entry(1).path, "P2");
    EXPECT_EQ(history.entry(30).path, "P31");
    EXPECT_EQ(history.entry(31).path, "P32");
    EXPECT_EQ(history.current(), 31);
    EXPECT_EQ(history.top(), 31);
    EXPECT_EQ(frame.removed, std::vector<std::string>{"P1"});
    EXPECT_EQ(frame.added.back(), "P32");
}

TEST_F(PageHistoryTest, DroppedTitleStaysListedWhileAnotherSlotCarriesIt)
{
    browser.Open("home");
    browser.Open("x1", "Shared");
    browser.Open("x2", "Shared");
    VisitNumbered(3, 31);
    // This drops x1 from slot 1. Its title must not be reported as forgotten, because x2 carries
    // it too.
    browser.Open("P32");
    EXPECT_TRUE(frame.removed.empty());
    EXPECT_EQ(history.entry(1).path, "x2");
}

TEST_F(PageHistoryTest, UntitledPagesTouchNoAddressList)
{
    // RecordPage is called directly, since Browser would put the path in place of an empty title.
    // The 33 pages also force one eviction, so both callbacks have their chance to fire.
    history.RecordPage("home", "", "file://home");
    for (int i = 1; i <= 32; ++i)
        history.RecordPage("u" + std::to_string(i), "", "file://u");
    EXPECT_TRUE(frame.added.empty());
    EXPECT_TRUE(frame.removed.empty());
}

TEST_F(PageHistoryTest, PreviousOnAFullHistoryFollowsTheMovedSlots)
{
    VisitNumbered(0, 32);  // full, P32 in slot 31
    // The target is slot 30. Recording P31 again drops slot 1, so the target ends up in slot 29
    // and the old top, P32, in slot 30. Current and top both have to follow by one.
    ASSERT_TRUE(browser.Go(HistoryMove::Previous));
    EXPECT_EQ(browser.shown(), "P31");  // the page slot 30 held
    EXPECT_EQ(history.current(), 29);    // where that page lies now
    EXPECT_EQ(history.entry(29).path, "P31");
    EXPECT_EQ(history.top(), 30);

    // The target is now slot 28, which ends up as 27 after another drop.
    ASSERT_TRUE(browser.Go(HistoryMove::Previous));
    EXPECT_EQ(browser.shown(), "P30");
    EXPECT_EQ(history.entry(history.current()).path, "P30");

    ASSERT_TRUE(browser.Go(HistoryMove::Next));
    EXPECT_EQ(browser.shown(), "P31");
    EXPECT_EQ(history.entry(history.current()).path, "P31");
}

TEST_F(PageHistoryTest, HomeOnTheHomepageOfAFullHistoryMovesNothing)
{
    VisitNumbered(0, 30);
    browser.Open("P0");  // a link back to the homepage fills slot 31
    ASSERT_EQ(history.count(), 32);
    ASSERT_TRUE(browser.Go(HistoryMove::Home));  // the document on display: nothing recorded
    EXPECT_EQ(history.current(), 0);
    // Nothing was recorded, so nothing moved, and top must not be lowered merely because the
    // history was full.
    EXPECT_EQ(history.top(), 31);
    EXPECT_EQ(history.entry(31).path, "P0");
}

TEST_F(PageHistoryTest, NextToSlotOneOfAFullHistory)
{
    VisitNumbered(0, 31);
    ASSERT_TRUE(browser.Go(HistoryMove::Home));  // P0 recorded again, P1 dropped
    ASSERT_EQ(history.entry(1).path, "P2");
    ASSERT_TRUE(browser.Go(HistoryMove::Next));  // opens P2 and drops its own slot
    EXPECT_EQ(browser.shown(), "P2");
    EXPECT_EQ(history.entry(31).path, "P2");
    EXPECT_EQ(history.current(), 1);  // no compensation below slot 2
    EXPECT_EQ(history.entry(1).path, "P3");
    // Each of the two moves dropped a slot, which took top from 31 to 30 and then to 29. Current
    // stays at 1, since lowering it would make it name the homepage.
    EXPECT_EQ(history.top(), 29);
}

// Whatever the user does, the current slot names the page on display and
// Next never reaches past the log.
TEST_F(PageHistoryTest, RandomWalkKeepsCurrentOnTheShownPage)
{
    // With this fixed seed the generator gives the same sequence on every run, so a reported step
    // can be reached again.
    std::mt19937 random(1994);
    browser.Open("home");
    int pages = 0;
    for (int step = 0; step < 5000; ++step) {
        bool moved = false;
        switch (random() % 5) {
        // The names repeat after 45, more than the 32 slots, so the walk fills the history and
        // later comes back to names it has used.
        case 0: browser.Open("page" + std::to_string(pages++ % 45)); break;
        case 1: moved = browser.Go(HistoryMove::Home); break;
        case 2:
        case 3: moved = browser.Go(HistoryMove::Previous); break;
        default: moved = browser.Go(HistoryMove::Next); break;
        }
        // Going to slot 1 of a full log drops that very slot; current then
        // names the page after it (see NextToSlotOneOfAFullHistory).
        const HistoryMovePlan& plan = browser.lastPlan;
        // A slot 1 move that recorded nothing, or one on a history with room left, is still
        // checked.
        if (moved && plan.wasFull && plan.target == 1 && browser.lastMoveRecorded)
            continue;
        ASSERT_EQ(history.entry(history.current()).path, browser.shown()) << "step " << step;
        ASSERT_LE(history.current(), history.top());
        ASSERT_LT(history.top(), history.count());
        // Eviction begins at slot 1, so the homepage has to survive the whole walk.
        ASSERT_EQ(history.entry(0).path, "home");
    }
}

TEST_F(PageHistoryTest, SlotsOfTheSamePageShareTheirPosition)
{
    browser.Open("A");
    browser.Open("B");
    browser.Go(HistoryMove::Previous);  // A again, in slot 2; current is slot 0
    // Both setters act on the current page, and the values must reach its other slot as well,
    // while B in slot 1 keeps its starting values.
    history.SetScrollPosition(40);
    history.SetDocumentHeight(900);
    for (int slot : {0, 2}) {
        EXPECT_EQ(history.entry(slot).scrollPos, 40);
        EXPECT_EQ(history.entry(slot).docHeight, 900);
    }
    EXPECT_EQ(history.entry(1).scrollPos, 0);
    EXPECT_EQ(history.entry(1).docHeight, 1);
}

TEST_F(PageHistoryTest, PreviousRestoresThePositionThePageWasLeftAt)
{
    browser.Open("A");
    history.SetScrollPosition(30);
    history.SetDocumentHeight(0);
    browser.Open("B");
    ASSERT_TRUE(browser.Go(HistoryMove::Previous));
    EXPECT_EQ(browser.lastPlan.targetEntry.scrollPos, 30);
    // The height was set to 0, and the range to restore against is still 1.
    EXPECT_EQ(PageHistory::RestoreRange(browser.lastPlan.targetEntry), 1);
}

TEST_F(PageHistoryTest, FullHistoryPlanKeepsTheTargetAsItWasBeforeTheOpen)
{
    VisitNumbered(0, 31);
    history.SetScrollPosition(77);  // P31, slot 31
    history.SetDocumentHeight(1200);
    browser.Open("P32");
    // P31 had moved to slot 30 when P32 came in. This move records it again, so the old entry
    // slides on to slot 29 and slot 30 now holds P32. Position and height must therefore be taken
    // from the plan's copy and not read back by slot number.
    ASSERT_TRUE(browser.Go(HistoryMove::Previous));
    EXPECT_EQ(browser.lastPlan.targetEntry.path, "P31");
    EXPECT_EQ(browser.lastPlan.targetEntry.scrollPos, 77);
    EXPECT_EQ(PageHistory::RestoreRange(browser.lastPlan.targetEntry), 1200);
    EXPECT_NE(history.entry(30).path, "P31");  // the slot itself moved on
}

TEST_F(PageHistoryTest, LookupsTakeTheFirstExactMatch)
{
    browser.Open("/p/a.htm", "Alpha");
    browser.Open("/p/b.htm", "Beta");
    browser.Open("/p/a2.htm", "Alpha");
    EXPECT_EQ(history.FindEntryByPath("/p/b.htm"), 1);
    EXPECT_FALSE(history.FindEntryByPath("/p/B.htm"));
    // Slots 0 and 2 share this title and the lower one is returned. Case counts in both lookups,
    // and an empty title finds nothing.
    EXPECT_EQ(history.FindEntryByTitle("Alpha"), 0);
    EXPECT_FALSE(history.FindEntryByTitle("alpha"));
    EXPECT_FALSE(history.FindEntryByTitle(""));
}

TEST_F(PageHistoryTest, LongFieldsAreCut)
{
    history.RecordPage(std::string(200, 'p'), std::string(200, 't'), std::string(300, 'a'));
    EXPECT_EQ(history.entry(0).path.size(), 127u);
    EXPECT_EQ(history.entry(0).title.size(), 127u);
    EXPECT_EQ(history.entry(0).address.size(), 255u);
    // The observer is told the cut title, the same text the entry holds.
    EXPECT_EQ(frame.added.back().size(), 127u);
}

TEST_F(PageHistoryTest, ClearForNewHomepageEmptiesTheLog)
{
    browser.Open("old");
    browser.Open("B", "Bee");
    // The newest entry is handed back as the log is emptied. Until another page is recorded there
    // is no current entry, and CurrentEntry() returns null.
    const auto last = history.ClearForNewHomepage();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->path, "B");
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(history.CurrentEntry(), nullptr);
    EXPECT_FALSE(history.FindEntryByPath("old"));
    history.SetScrollPosition(5);  // nothing on record: no effect

    // The first page after the clearing takes slot 0 and so becomes the homepage, with nowhere to
    // go back to.
    history.RecordPage("new", "New", "file://new");
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(history.entry(0).path, "new");
    EXPECT_FALSE(history.CanGoHome());
    EXPECT_FALSE(history.CanGoPrevious());
}

TEST_F(PageHistoryTest, HomepageAlreadyShownKeepsTheFormerLastEntry)
{
    browser.Open("A");
    browser.Open("B", "Bee");
    const auto last = history.ClearForNewHomepage();
    // Earlier titles are cleared away so that the check below sees just what the restoring
    // reports.
    frame.added.clear();
    // Opening the document already on display records nothing, which would leave the log empty.
    // Putting the former entry back makes it slot 0 and current, with its title announced again.
    history.RestoreOnlyEntry(*last);
    EXPECT_EQ(history.count(), 1);
    EXPECT_EQ(history.entry(0), *last);
    EXPECT_EQ(frame.added, std::vector<std::string>{"Bee"});
    EXPECT_EQ(history.CurrentEntry()->path, "B");
}

} // namespace
