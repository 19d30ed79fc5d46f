// The page window's keys on the real window: Back, Forward, Refresh, Open,
// Print and Go to Site, Backspace kept for a form field with the focus, each
// key in its menu item, and the window's own accelerators still there.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include "PageWindowHarness.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/OpenLocal.h"
#include "app/core/AppState.h"
#include "display/CPagoraView.h"
#include "display/view/ViewCommandIds.h"
#include "document/CPagoraDoc.h"
#include "framework/FwChildFrame.h"
#include "retrieval/OpenRemote.h"

namespace {

QByteArray TitledPage(const QByteArray& title, const QByteArray& body = QByteArray())
{
    return "<html><head><title>" + title + "</title></head><body><h1>" + title + "</h1>" + body + "</body></html>";
}

void Settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The texts of every item of the menu bar, submenus included.
QStringList MenuTexts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* action : actions)
        texts << (action->menu() ? MenuTexts(action->menu()->actions()) : QStringList{action->text()});
    return texts;
}

class PageShortcutsTest : public PageWindowTest {
protected:
    void TearDown() override
    {
        OpenLocalChooser() = nullptr;
        GoToSiteAnswer() = nullptr;
        PageWindowTest::TearDown();
    }

    void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : View()->Canvas();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        Settle();
    }

    std::string Title() const { return Doc() ? Doc()->Page().m_title : std::string(); }
};

} // namespace

TEST_F(PageShortcutsTest, BackForwardAndBackspaceWalkTheHistory)
{
    Start(TitledPage("Home"));
    ASSERT_TRUE(OpenLocalFile(WritePage("a.htm", TitledPage("A"))));
    ASSERT_TRUE(OpenLocalFile(WritePage("b.htm", TitledPage("B"))));
    View()->Canvas()->setFocus();
    Press(Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(Title(), "A");
    Press(Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(Title(), "B");
    View()->Canvas()->setFocus();
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Title(), "A");
}

TEST_F(PageShortcutsTest, BackspaceInAFormFieldEditsTheFieldAndStaysOnThePage)
{
    Start(TitledPage("Home"));
    ASSERT_TRUE(OpenLocalFile(
        WritePage("form.htm", TitledPage("Form", "<form action=\"http://example.org/q\"><input type=\"text\" name=\"q\" value=\"abc\">"
                                            "<input type=\"checkbox\" name=\"c\"></form>"))));
    View()->SendViewCommand(Cmd::CreateFormControls);
    auto* field = View()->Canvas()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->end(false);
    ASSERT_EQ(QApplication::focusWidget(), field);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Title(), "Form");
    EXPECT_EQ(field->text(), "ab");
    // A check box has no use for the key, and still it does not send the user back.
    auto* box = View()->Canvas()->findChild<QCheckBox*>();
    ASSERT_NE(box, nullptr);
    box->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), box);
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Title(), "Form");
    // Back on the page itself.
    View()->Canvas()->setFocus();
    Press(Qt::Key_Backspace);
    EXPECT_EQ(Title(), "Home");
}

TEST_F(PageShortcutsTest, RefreshOpenAndGoToSiteRunTheirCommands)
{
    Start(TitledPage("Home"));
    const QString page = WritePage("r.htm", TitledPage("Before"));
    ASSERT_TRUE(OpenLocalFile(page));
    WritePage("r.htm", TitledPage("After"));
    View()->Canvas()->setFocus();
    Press(Qt::Key_F5);
    EXPECT_EQ(Title(), "After");

    int opened = 0;
    OpenLocalChooser() = [&opened]() -> std::optional<QString> {
        ++opened;
        return std::nullopt;
    };
    Press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(opened, 1);

    std::vector<std::string> asked;
    GoToSiteAnswer() = [&asked](const std::string& last) -> std::optional<std::string> {
        asked.push_back(last);
        return std::nullopt;
    };
    Press(Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(asked, (std::vector<std::string>{"http://"}));
    EXPECT_EQ(Title(), "After");
}

TEST_F(PageShortcutsTest, CtrlPOpensThePrintDialog)
{
    Start(TitledPage("Home"));
    View()->Canvas()->setFocus();
    QString seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            seen = modal->metaObject()->className();
            modal->close();
        }
    });
    poll.start(0);
    Press(Qt::Key_P, Qt::ControlModifier);
    poll.stop();
    EXPECT_TRUE(seen.contains("Print")) << seen.toStdString();
}

TEST_F(PageShortcutsTest, EveryKeyIsShownInItsMenuItem)
{
    CMainFrame* frame = Start(TitledPage("Home"));
    const QStringList texts = MenuTexts(frame->menuBar()->actions());
    const auto key = [](QKeySequence::StandardKey standard) {
        return QKeySequence::keyBindings(standard).first().toString(QKeySequence::NativeText);
    };
    for (const QString& expected :
         {"&Previous\t" + key(QKeySequence::Back), "&Next\t" + key(QKeySequence::Forward),
          "Re&load\t" + key(QKeySequence::Refresh), "&Open Local...\t" + key(QKeySequence::Open),
          "&Print ...\t" + key(QKeySequence::Print), QString("Open &Remote ...\tCtrl+L")})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " in " << texts.join("|").toStdString();
    EXPECT_EQ(key(QKeySequence::Back), "Alt+Left");
    EXPECT_EQ(key(QKeySequence::Refresh), "F5");
}

TEST_F(PageShortcutsTest, TheWindowsOwnAcceleratorsStillWork)
{
    CMainFrame* frame = Start(TitledPage("Home"));
    FwChildFrame* page = frame->ActiveChild();
    ASSERT_NE(page, nullptr);
    QTest::keyClick(page->View(), Qt::Key_T, Qt::AltModifier);
    Settle();
    FwChildFrame* terminal = frame->ActiveChild();
    ASSERT_NE(terminal, page);
    EXPECT_TRUE(TheApp().terminalActive);
    // Alt+B from the terminal comes back to the page.
    QTest::keyClick(terminal->View(), Qt::Key_B, Qt::AltModifier);
    Settle();
    EXPECT_EQ(frame->ActiveChild(), page);
}
