// The terminal window and its line in the real program: typed keys, input
// kept for the program, Copy and Paste, and the accelerators.
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>

#include "TerminalAppFixture.h"
#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/core/AppState.h"
#include "comm/terminal/TerminalCommandIds.h"
#include "framework/FwChildFrame.h"
#include "app/CommInstance.h"
#include "ulvport/TermScreenWidget.h"

namespace {

class TerminalLine : public TerminalApp {
protected:
    bool LineGets(const QByteArray& bytes)
    {
        return WaitFor([&] { return LineBytes().contains(bytes); });
    }
    // Selects from one cell boundary to another with the mouse.
    void Drag(int row, int fromCol, int toCol)
    {
        ulvport::TermScreenWidget* screen = Screen();
        const int middle = screen->CellSize().height() / 2;
        const QPoint from = screen->CellOrigin({row, fromCol}) + QPoint(1, middle);
        const QPoint to = screen->CellOrigin({row, toCol}) + QPoint(1, middle);
        QTest::mousePress(screen->viewport(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, screen->viewport()->mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(screen->viewport(), &move);
        QTest::mouseRelease(screen->viewport(), Qt::LeftButton, {}, to);
    }
};

TEST_F(TerminalLine, TypedKeysReachTheLine)
{
    StartOnLoopback();
    QTest::keyClicks(Screen(), "ls -l");
    QTest::keyClick(Screen(), Qt::Key_Return);
    EXPECT_TRUE(LineGets("ls -l\r")) << LineBytes().toStdString();
}

TEST_F(TerminalLine, InputZeroKeepsBytesOffTheScreenForReceiveBytes)
{
    StartOnLoopback();
    TheComm().SetTerminalInput(0);
    m_line->write("secret-from-host");
    std::string kept;
    ASSERT_TRUE(WaitFor([&] {
        char buffer[64];
        const int n = TheComm().ReceiveBytes(buffer, sizeof buffer);
        kept.append(buffer, static_cast<size_t>(std::max(n, 0)));
        return kept == "secret-from-host";
    })) << kept;
    Screen()->FlushRepaint();
    EXPECT_FALSE(ScreenShows("secret"));

    TheComm().SetTerminalInput(3);
    m_line->write("shown-now");
    EXPECT_TRUE(WaitFor([&] { return ScreenShows("shown-now"); }));
    char buffer[16];
    EXPECT_EQ(TheComm().ReceiveBytes(buffer, sizeof buffer), 0);
}

TEST_F(TerminalLine, CopyOfOneLineSelectionDropsItsLineEnd)
{
    StartOnLoopback();
    EXPECT_FALSE(Update(TermCmd::Copy).enabled) << "nothing selected yet";
    Drag(2, 2, 8);
    ASSERT_EQ(TheComm().GetSelectionLength(), 8) << "the library hands out Ulvane CR LF";
    ASSERT_TRUE(Update(TermCmd::Copy).enabled);
    ASSERT_TRUE(Send(TermCmd::Copy));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Ulvane");
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(TerminalLine, PasteSendsLineFeedsWithoutCarriageReturns)
{
    StartOnLoopback();
    QApplication::clipboard()->clear();
    EXPECT_FALSE(Update(TermCmd::Paste).enabled);
    QApplication::clipboard()->setText("a\r\nb");
    ASSERT_TRUE(Update(TermCmd::Paste).enabled);
    ASSERT_TRUE(Send(TermCmd::Paste));
    ASSERT_TRUE(LineGets("b"));
    EXPECT_EQ(LineBytes(), QByteArray("a\nb"));
}

TEST_F(TerminalLine, AltVPastesAltCCopiesAltBGoesToTheNextWindow)
{
    StartOnLoopback();
    Drag(0, 0, 6);
    QTest::keyClick(Screen(), Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Ulvane");

    QApplication::clipboard()->setText("pwd\r\n");
    QTest::keyClick(Screen(), Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(LineGets("pwd\n"));
    EXPECT_EQ(LineBytes(), QByteArray("pwd\n")) << "the accelerator is not typed as well";

    FwChildFrame* terminal = TerminalFrame();
    QTest::keyClick(Screen(), Qt::Key_B, Qt::AltModifier);
    QCoreApplication::processEvents();
    EXPECT_NE(m_app->MainWindow()->ActiveChild(), terminal);
    EXPECT_FALSE(TheApp().terminalActive);
}

} // namespace
