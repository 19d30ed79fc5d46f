// Selecting, copying and finding text in the real page window, offscreen:
// the homepage with its pictures and form, the mouse and the keys a user has.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

#include <sstream>

#include "PageWindowHarness.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "display/CPagoraView.h"
#include "display/DisplayStrings.h"
#include "display/view/FindBar.h"
#include "document/CPagoraDoc.h"
#include "document/core/save/AsciiWriter.h"

namespace {

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

void Drag(QWidget* canvas, QPoint from, QPoint to)
{
    SendMouse(canvas, QEvent::MouseButtonPress, from, Qt::LeftButton);
    SendMouse(canvas, QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    SendMouse(canvas, QEvent::MouseMove, to, Qt::LeftButton);
    SendMouse(canvas, QEvent::MouseButtonRelease, to, Qt::NoButton);
}

class PageSelectionTest : public PageWindowTest {
protected:
    CMainFrame* StartHomepage()
    {
        QDir().mkpath(HomePath("home"));
        WriteGif(HomePath("home/picture.gif"));
        WriteBmp(HomePath("home/picture.bmp"));
        CMainFrame* frame = Start(Fixture("homepage.htm"));
        Paint();
        QApplication::clipboard()->clear();
        return frame;
    }
    const TextPiece& Piece(std::string_view starting) const
    {
        for (const TextPiece& piece : View()->Layout().m_placedText.Pieces())
            if (piece.bytes.rfind(starting, 0) == 0) return piece;
        ADD_FAILURE() << "no piece " << starting;
        return View()->Layout().m_placedText.Pieces().front();
    }
    // Window points just inside the start and the end of a piece.
    QPoint StartOf(const TextPiece& piece) const
    {
        return {piece.x - View()->Layout().m_hScrollPos + 1, piece.y - View()->Layout().m_vScrollPos + piece.height / 2};
    }
    QPoint EndOf(const TextPiece& piece) const { return StartOf(piece) + QPoint(piece.width - 2, 0); }
    void Keys(QKeySequence::StandardKey key, QWidget* to = nullptr)
    {
        const QKeyCombination combination = QKeySequence(key)[0];
        QTest::keyClick(to ? to : View()->Canvas(), combination.key(), combination.keyboardModifiers());
        QCoreApplication::processEvents();
    }
    QString Clipboard() const { return QApplication::clipboard()->text(); }
    int InvertedPixels() const { return PixelsNear(View()->Canvas()->grab().toImage(), QColor(63, 63, 63), 6); }
    std::string SavedAsAscii() const
    {
        std::ostringstream out;
        WritePageAsText(Doc()->Page(), "address", View()->FormControls(), out);
        std::string text;
        for (char c : out.str())
            if (c != '\r') text.push_back(c);
        return text;
    }
};

TEST_F(PageSelectionTest, TheEditMenuShowsTheStandardKeys)
{
    CMainFrame* frame = StartHomepage();
    QMenu* edit = nullptr;
    for (QAction* action : frame->menuBar()->actions())
        if (action->text() == "&Edit") edit = action->menu();
    ASSERT_NE(edit, nullptr);
    QStringList texts;
    for (QAction* action : edit->actions())
        if (!action->isSeparator()) texts << action->text();
    const auto keys = [](QKeySequence::StandardKey key) { return QKeySequence(key).toString(QKeySequence::NativeText); };
    EXPECT_EQ(texts, (QStringList{"&Copy\t" + keys(QKeySequence::Copy), "Select &All\t" + keys(QKeySequence::SelectAll),
                                  "&Find...\t" + keys(QKeySequence::Find), "Find &Next\t" + keys(QKeySequence::FindNext),
                                  "Find &Previous\t" + keys(QKeySequence::FindPrevious)}));
    EXPECT_TRUE(texts.join("|").contains("F3"));
}

TEST_F(PageSelectionTest, ADragAcrossLinesIsDrawnInvertedAndCopiedAsAsciiText)
{
    StartHomepage();
    const int before = InvertedPixels();
    Drag(View()->Canvas(), StartOf(Piece("Welcome")), EndOf(Piece("A graphical")));
    EXPECT_GT(InvertedPixels(), before + 1000);
    Keys(QKeySequence::Copy);
    const std::string copied = Clipboard().toStdString();
    EXPECT_EQ(copied.rfind("Welcome to Ulvane\n\n\n\nA graphical browser", 0), 0u) << "[" << copied << "]";
    EXPECT_EQ(copied, SavedAsAscii().substr(SavedAsAscii().find("Welcome"), copied.size()));
}

TEST_F(PageSelectionTest, APressOnALinkFollowsItAndADragOverALinkSelectsItsText)
{
    WritePage("home/second.htm", "<title>Second</title>The second page.");
    StartHomepage();
    const std::string home = CurrentPath();
    Drag(View()->Canvas(), StartOf(Piece("italic")), EndOf(Piece("the second page")));
    EXPECT_EQ(CurrentPath(), home) << "a drag that ends on a link does not follow it";
    Keys(QKeySequence::Copy);
    const std::string copied = Clipboard().toStdString();
    EXPECT_LE(copied.find("talic and fixed width"), 1u) << copied;
    EXPECT_EQ(copied.substr(copied.size() - 15), "the second page") << copied;

    const QPoint on = StartOf(Piece("the second page")) + QPoint(10, 0);
    SendMouse(View()->Canvas(), QEvent::MouseButtonPress, on, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_NE(CurrentPath().find("second.htm"), std::string::npos) << "followed as the button goes down";
    SendMouse(View()->Canvas(), QEvent::MouseMove, on + QPoint(20, 0), Qt::LeftButton);
    SendMouse(View()->Canvas(), QEvent::MouseButtonRelease, on + QPoint(20, 0), Qt::NoButton);
    EXPECT_TRUE(View()->SelectedText().isEmpty());
}

TEST_F(PageSelectionTest, ADoubleClickSelectsAWordAndSelectAllTakesThePageWithItsControls)
{
    StartHomepage();
    const TextPiece& bold = Piece("bold");
    QTest::mouseDClick(View()->Canvas(), Qt::LeftButton, Qt::NoModifier, StartOf(bold) + QPoint(3, 0));
    Keys(QKeySequence::Copy);
    EXPECT_EQ(Clipboard(), "bold");

    Keys(QKeySequence::SelectAll);
    Keys(QKeySequence::Copy);
    const std::string all = Clipboard().toStdString();
    const std::string saved = SavedAsAscii();
    EXPECT_EQ(all, saved.substr(saved.find("Welcome"), all.size()));
    EXPECT_NE(all.find("[Ada]"), std::string::npos) << all;
    EXPECT_NE(all.find("[Green]"), std::string::npos) << all;
    EXPECT_NE(all.find("The end of the homepage."), std::string::npos) << all;
}

TEST_F(PageSelectionTest, TheFindBarFindsNextAndPreviousAndSaysNotFound)
{
    CMainFrame* frame = StartHomepage();
    frame->resize(1024, 420);  // the end of the page is below the window
    QCoreApplication::processEvents();
    const int before = InvertedPixels();
    Keys(QKeySequence::Find);
    FindBar* bar = View()->Finder();
    ASSERT_TRUE(bar->isVisible());
    ASSERT_TRUE(bar->Field()->hasFocus());
    const auto selectedY = [this] {
        const TextRange range = View()->Selection().Range(View()->Layout().m_placedText);
        return View()->Layout().m_placedText.Pieces()[range.begin.piece].y;
    };

    QTest::keyClicks(bar->Field(), "NESTED");
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    EXPECT_EQ(View()->SelectedText(), "Nested");
    const std::int32_t first = selectedY();
    Keys(QKeySequence::FindNext, bar->Field());
    const std::int32_t second = selectedY();
    EXPECT_GT(second, first);
    Keys(QKeySequence::FindNext, bar->Field());
    EXPECT_EQ(selectedY(), first) << "round from the end to the first";
    Keys(QKeySequence::FindPrevious, bar->Field());
    EXPECT_EQ(selectedY(), second);
    EXPECT_TRUE(bar->Status()->text().isEmpty());

    bar->CaseBox()->setChecked(true);
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    EXPECT_EQ(bar->Status()->text(), "not found");
    bar->CaseBox()->setChecked(false);

    // A match below the window is scrolled into view and drawn selected.
    bar->Field()->clear();
    QTest::keyClicks(bar->Field(), "end of the homepage");
    QTest::keyClick(bar->Field(), Qt::Key_Return);
    EXPECT_EQ(View()->SelectedText(), "end of the homepage");
    const std::int32_t y = selectedY() - View()->Layout().m_vScrollPos;
    EXPECT_GT(View()->Layout().m_vScrollPos, 0);
    EXPECT_GE(y, 0);
    EXPECT_LT(y, View()->Canvas()->height());
    EXPECT_GT(InvertedPixels(), before + 300);

    const QString artifacts = qEnvironmentVariable("ULV_BINARY_DIR") + "/artifacts";
    QDir().mkpath(artifacts);
    EXPECT_TRUE(frame->grab().toImage().save(artifacts + "/page-selection-find.png"));

    QTest::keyClick(bar->Field(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(View()->Canvas()->hasFocus());
}

} // namespace
