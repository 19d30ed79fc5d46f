// Links of the real page window after the page was scrolled away and back:
// the hand and the hint follow the mouse, and a click opens the link.
#include <QCoreApplication>
#include <QTest>

#include "PageWindowHarness.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "display/CPagoraView.h"
#include "document/CPagoraDoc.h"

namespace {

QByteArray LinksPage(int count)
{
    QByteArray html = "<html><head><title>Links</title></head><body>\n";
    for (int i = 1; i <= count; ++i)
        html += "Line " + QByteArray::number(i) + " with <a href=\"l" + QByteArray::number(i) +
                ".htm\">a link</a><br>\n";
    return html + "</body></html>\n";
}

QPoint Centre(const HtmlAnchor& a)
{
    return QPoint((a.left + a.right) / 2, (a.top + a.bottom) / 2);
}

} // namespace

TEST_F(PageWindowTest, TheTopLinkAnswersAfterPageDownAndPageUp)
{
    CMainFrame* frame = Start(LinksPage(120));
    WritePage("home/l1.htm", "<html><head><title>One</title></head><body>One</body></html>");
    Paint();
    CPagoraView* view = View();
    ASSERT_NE(view, nullptr);
    QWidget* canvas = view->Canvas();
    const HtmlAnchor* first = Doc()->Page().m_firstAnchor;
    ASSERT_NE(first, nullptr);
    // Where the top link lies when the page is laid out at its head.
    const QPoint link = Centre(*first);
    const HtmlAnchor laidOut = *first;

    for (const auto& [down, up] : {std::pair{Qt::Key_PageDown, Qt::Key_PageUp}, std::pair{Qt::Key_Down, Qt::Key_Up}}) {
        QTest::keyClick(canvas, down);
        QTest::keyClick(canvas, up);
        ASSERT_EQ(view->Layout().m_vScrollPos, 0);
        EXPECT_EQ(first->top, laidOut.top);
        EXPECT_EQ(first->bottom, laidOut.bottom);

        QTest::mouseMove(canvas, link + QPoint(300, 0));  // beside the link, on its line
        EXPECT_EQ(frame->StatusText().toStdString(), " ");
        QTest::mouseMove(canvas, link);
        EXPECT_EQ(frame->StatusText(), "Click here to go to: file://" + HomePath("home/l1.htm"));
        EXPECT_EQ(canvas->cursor().shape(), Qt::PointingHandCursor);
    }

    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, link);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CurrentPath(), HomePath("home/l1.htm").toStdString());
}
