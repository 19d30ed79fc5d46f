// Scrolling the real page view: steps from a 9-point font at 96 dpi, limits,
// the pending thumb, the key repeat cap, and the boxes that move with the page.
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QScrollBar>
#include <QMouseEvent>

#include "PageViewHarness.h"
#include "display/CPagoraView.h"
#include "display/view/ViewCommandIds.h"
#include "document/CPagoraDoc.h"

namespace {

void SendKey(QWidget* target, int key, int count)
{
    // The whole count travels in one key press, as when the system merges held-key repeats; it
    // does not send `count` events.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), false, static_cast<ushort>(count));
    QCoreApplication::sendEvent(target, &press);
}

} // namespace

TEST_F(PageViewTest, StepsFollowTheNormalFontAndTheClientSize)
{
    CPagoraView* view = Open(LinesPage(200), 600, 400);
    EXPECT_EQ(view->Layout().m_screenDpi, 96);
    EXPECT_EQ(view->Layout().NormalPointSize(), 9);
    EXPECT_EQ(view->Steps().lineStep, 15);
    // A page step is the canvas height less 24, so that some of the old text stays in sight: 376
    // for a height of 400.
    EXPECT_EQ(view->Steps().vPageStep, 400 - 24);
    EXPECT_EQ(view->Steps().hPageStep, 300);
    // Sideways the page moves by at most 36 pixels, little more than two line steps; the limits
    // below rest on this.
    EXPECT_EQ(view->Steps().hMax, 36);
    const LayoutRect& rect = view->Layout().m_layoutRect;
    EXPECT_EQ(rect.right - rect.left, 600);
    EXPECT_EQ(rect.bottom - rect.top, 400);
    ASSERT_GT(view->Layout().m_vScrollRange, 2000);
}

TEST_F(PageViewTest, LineAndPageStepsStopAtTheLimitsAndTheBarShowsAPercentage)
{
    CPagoraView* view = Open(LinesPage(200));
    PageLayout& layout = view->Layout();
    const std::int32_t range = layout.m_vScrollRange;

    view->OnVScroll(ScrollCode::LineUp);
    EXPECT_EQ(layout.m_vScrollPos, 0);
    view->OnVScroll(ScrollCode::LineDown);
    EXPECT_EQ(layout.m_vScrollPos, 15);
    view->OnVScroll(ScrollCode::PageDown);
    EXPECT_EQ(layout.m_vScrollPos, 15 + 376);
    // The bar holds whole percentages and the division rounds down: position 391 in a range of
    // 3000 would show 13.
    EXPECT_EQ(view->VerticalBar()->value(), (15 + 376) * 100 / range);
    // The first step goes from 391 to 15; the second would reach -361 and stops at 0.
    view->OnVScroll(ScrollCode::PageUp);
    view->OnVScroll(ScrollCode::PageUp);
    EXPECT_EQ(layout.m_vScrollPos, 0);
    view->OnVScroll(ScrollCode::Bottom);
    EXPECT_EQ(layout.m_vScrollPos, range);
    EXPECT_EQ(view->VerticalBar()->value(), 100);
    view->OnVScroll(ScrollCode::LineDown);
    EXPECT_EQ(layout.m_vScrollPos, range);

    // The bar's own buttons go through the same handler.
    view->OnVScroll(ScrollCode::Top);
    view->VerticalBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(layout.m_vScrollPos, 15);

    view->OnHScroll(ScrollCode::LineDown);
    view->OnHScroll(ScrollCode::LineDown);
    EXPECT_EQ(layout.m_hScrollPos, 30);
    // The third step would make 45 and is cut to 36, which the bar shows as 100.
    view->OnHScroll(ScrollCode::LineDown);
    EXPECT_EQ(layout.m_hScrollPos, 36);
    EXPECT_EQ(view->HorizontalBar()->value(), 100);
    view->OnHScroll(ScrollCode::PageUp);
    EXPECT_EQ(layout.m_hScrollPos, 0);
}

TEST_F(PageViewTest, ADraggedThumbScrollsOnlyWhenTheDragEnds)
{
    CPagoraView* view = Open(LinesPage(200));
    PageLayout& layout = view->Layout();
    const std::int32_t range = layout.m_vScrollRange;
    view->OnVScroll(ScrollCode::ThumbTrack, 40);
    // The later thumb position replaces the earlier one, so the end of the drag applies 50 and not
    // 40. Until then only the pending record changes.
    view->OnVScroll(ScrollCode::ThumbTrack, 50);
    EXPECT_EQ(layout.m_vScrollPos, 0);
    EXPECT_TRUE(view->Pending().vSet);
    view->OnVScroll(ScrollCode::EndScroll);
    EXPECT_EQ(layout.m_vScrollPos, range * 50 / 100);
    EXPECT_FALSE(view->Pending().vSet);
    // An end-scroll with nothing pending leaves the position.
    view->OnVScroll(ScrollCode::EndScroll);
    EXPECT_EQ(layout.m_vScrollPos, range * 50 / 100);

    // The history's restore: a thumb position, then code 10.
    view->OnVScroll(ScrollCode::ThumbPosition, 25);
    view->OnVScroll(ScrollCode::ApplyPending);
    EXPECT_EQ(layout.m_vScrollPos, range * 25 / 100);

    // The same through the bar itself: dragging, then letting go.
    QScrollBar* bar = view->VerticalBar();
    // The slider must be marked as held before it moves; otherwise the move would not count as a
    // drag and the page could follow at once.
    bar->setSliderDown(true);
    bar->setSliderPosition(80);
    EXPECT_EQ(layout.m_vScrollPos, range * 25 / 100);
    bar->setSliderDown(false);
    EXPECT_EQ(layout.m_vScrollPos, range * 80 / 100);
    // Not compared with 80, because rounding down twice can lose one: a range of 2999 gives
    // position 2399, and 2399 * 100 / 2999 is 79.
    EXPECT_EQ(bar->value(), VerticalBarPosition(range * 80 / 100, range));

    view->OnHScroll(ScrollCode::ThumbTrack, 50);
    EXPECT_EQ(layout.m_hScrollPos, 0);
    view->OnHScroll(ScrollCode::EndScroll);
    // Half of the sideways limit: 36 * 50 / 100 = 18.
    EXPECT_EQ(layout.m_hScrollPos, 18);
}

TEST_F(PageViewTest, KeysRepeatAtMostFiveTimesAndHomeAndEndJump)
{
    CPagoraView* view = Open(LinesPage(200));
    PageLayout& layout = view->Layout();
    // Twelve repeats are cut to five steps of 15, which gives 75; the two steps up then leave 45.
    SendKey(view->Canvas(), Qt::Key_Down, 12);
    EXPECT_EQ(layout.m_vScrollPos, 5 * 15);
    SendKey(view->Canvas(), Qt::Key_Up, 2);
    EXPECT_EQ(layout.m_vScrollPos, 3 * 15);
    // A jump goes to the limit whatever the repeat count, here and for Home below.
    SendKey(view->Canvas(), Qt::Key_End, 12);
    EXPECT_EQ(layout.m_vScrollPos, layout.m_vScrollRange);
    SendKey(view->Canvas(), Qt::Key_PageUp, 1);
    EXPECT_EQ(layout.m_vScrollPos, layout.m_vScrollRange - 376);
    SendKey(view->Canvas(), Qt::Key_Home, 12);
    EXPECT_EQ(layout.m_vScrollPos, 0);
    // Nine repeats become five, and 5 * 15 = 75 is then cut to the sideways limit of 36; one step
    // back leaves 21.
    SendKey(view->Canvas(), Qt::Key_Right, 9);
    EXPECT_EQ(layout.m_hScrollPos, 36);
    SendKey(view->Canvas(), Qt::Key_Left, 1);
    EXPECT_EQ(layout.m_hScrollPos, 21);
}

TEST_F(PageViewTest, ScrollingMovesLinkBoxesAndTheHistoryPosition)
{
    // Recorded before the page opens, so that there is a current entry for the scrolling to
    // update.
    m_history.RecordPage((m_dir.path() + "/page.htm").toStdString(), "Lines", "file://x");
    CPagoraView* view = Open(LinesPage(200));
    HtmlAnchor* first = m_doc->Page().m_firstAnchor;
    ASSERT_NE(first, nullptr);
    // Copied first, because scrolling shifts the anchor's box in place. Link boxes are kept
    // relative to the visible area, so scrolling down by 15 lowers top and bottom by 15.
    const std::int32_t top = first->top, bottom = first->bottom, left = first->left;
    view->OnVScroll(ScrollCode::LineDown);
    EXPECT_EQ(first->top, top - 15);
    EXPECT_EQ(first->bottom, bottom - 15);
    view->OnHScroll(ScrollCode::LineDown);
    EXPECT_EQ(first->left, left - 15);
    view->OnVScroll(ScrollCode::Bottom);
    // The history keeps the position as a percentage, so the bottom is 100 whatever the page's
    // length; the height beside it is the full scroll range.
    EXPECT_EQ(m_history.CurrentEntry()->scrollPos, 100);
    EXPECT_EQ(m_history.CurrentEntry()->docHeight, view->Layout().m_vScrollRange);
}

namespace {

void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QPoint at)
{
    // The last button argument is the state after the event: a release leaves none held, a press
    // leaves its own button, and a move passes NoButton through.
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

struct RecordingMouse {
    // One list for all kinds of event, so that the test checks their order as well as their
    // coordinates.
    std::vector<std::string> events;
    static std::string Point(const QPoint& at) { return std::to_string(at.x()) + "," + std::to_string(at.y()); }
};

} // namespace

TEST_F(PageViewTest, MouseMessagesReachTheInstalledHandlerInClientCoordinates)
{
    CPagoraView* view = Open(LinesPage(10));
    RecordingMouse mouse;
    // A reference to the fixture's hooks, which went into the view's context during set-up. The
    // handlers are installed after the view exists and must still be reached.
    PageViewHooks& hooks = m_viewHooks;
    hooks.mouseMove = [&mouse](CPagoraView&, const QPoint& at) { mouse.events.push_back("move " + mouse.Point(at)); };
    hooks.leftButtonDown = [&mouse](CPagoraView&, const QPoint& at) { mouse.events.push_back("left " + mouse.Point(at)); };
    hooks.rightButtonDown = [&mouse](CPagoraView&, const QPoint& at) { mouse.events.push_back("right " + mouse.Point(at)); };
    SendMouse(view->Canvas(), QEvent::MouseMove, Qt::NoButton, QPoint(30, 40));
    SendMouse(view->Canvas(), QEvent::MouseButtonPress, Qt::LeftButton, QPoint(31, 41));
    // No handler is installed for the release, so it must add nothing to the list.
    SendMouse(view->Canvas(), QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(31, 41));
    SendMouse(view->Canvas(), QEvent::MouseButtonPress, Qt::RightButton, QPoint(5, 6));
    EXPECT_EQ(mouse.events, (std::vector<std::string>{"move 30,40", "left 31,41", "right 5,6"}));
}

TEST_F(PageViewTest, AfterASidewaysScrollThePageLooksAsIfLaidOutThere)
{
    CPagoraView* view = Open(LinesPage(30));
    view->OnHScroll(ScrollCode::LineDown);
    const QImage scrolled = view->Canvas()->grab().toImage();
    // Forces the next paint to lay the page out from scratch at the same scroll position. The two
    // pictures must match pixel for pixel, so any box that the scroll shifted wrongly shows up.
    view->Layout().m_relayoutPending = 1;
    const QImage laidOut = view->Canvas()->grab().toImage();
    EXPECT_EQ(scrolled, laidOut);
}

TEST_F(PageViewTest, AfterScrollingDownAPaintPassMatchesAFreshLayout)
{
    CPagoraView* view = Open(LinesPage(200));
    // Seven lines down, a page down and a line up end at 7 * 15 + 376 - 15 = 466, well inside the
    // range, so no step is cut at a limit.
    for (int i = 0; i < 7; ++i)
        view->OnVScroll(ScrollCode::LineDown);
    view->OnVScroll(ScrollCode::PageDown);
    view->OnVScroll(ScrollCode::LineUp);
    // A paint pass at the new position draws what a fresh layout draws.
    const QImage scrolled = view->Canvas()->grab().toImage();
    view->Layout().m_relayoutPending = 1;
    const QImage laidOut = view->Canvas()->grab().toImage();
    EXPECT_EQ(scrolled, laidOut);
}

TEST_F(PageViewTest, AWheelNotchMovesThreeLineSteps)
{
    CPagoraView* view = Open(LinesPage(200));
    // An angle of -120 is one notch towards the user, which scrolls down by 3 * 15 = 45.
    QWheelEvent down(QPointF(50, 50), view->Canvas()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view->Canvas(), &down);
    EXPECT_EQ(view->Layout().m_vScrollPos, 45);
    view->OnWheel(60);
    EXPECT_EQ(view->Layout().m_vScrollPos, 45) << "half a notch waits for the other half";
    // The two halves add up to 120, a full notch the other way, and take the page from 45 back to
    // 0.
    view->OnWheel(60);
    EXPECT_EQ(view->Layout().m_vScrollPos, 0);
}
