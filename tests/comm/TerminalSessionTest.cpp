// The terminal window's session comforts in the real program: the session
// log against a flood from a real shell, the screen that follows the window
// (the shell's `stty size` answers it), and the mouse habits.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <string>
#include <vector>

#include "ModalDialogs.h"
#include "TerminalAppFixture.h"
#include "app/CMainFrame.h"
#include "app/CommInstance.h"
#include "comm/terminal/TerminalCapture.h"
#include "comm/terminal/TerminalCommandIds.h"
#include "ulvport/TermScreenWidget.h"

namespace {

// Tests here run the program with a shell, another command or a loopback socket on its line, and
// this class adds the wait that the shell tests need before they type.
class TerminalSession : public TerminalApp {
protected:
    void WaitForPrompt()
    {
        // bash without its files prompts with "bash-N.N$ " ("#" for root).
        const auto& emulator = Screen()->Emulator();
        // Only the row with the cursor is searched, so a "$" elsewhere on the screen can't pass
        // for a prompt.
        ASSERT_TRUE(WaitFor([&] { return emulator.RowText(emulator.Cursor().row).find_first_of("$#") != std::string::npos; }))
            << ::testing::PrintToString(ScreenRows()) << " " << emulator.Rows() << "x" << emulator.Cols();
    }
};

// The capture test also spells this number out in the command line it looks for, so both must
// change together.
constexpr int kFloodLines = 200000;

// Answers the Capture dialog with this file and form.
void AnswerCaptureDialog(const QString& path, const char* filter)
{
    // The answer has to be prepared before the command is sent, because the dialog is modal and
    // appears while that command is being handled. The name filter chosen here selects the text or
    // raw form.
    WhenModal<QFileDialog>([path, filter](QFileDialog* dialog) {
        dialog->selectNameFilter(filter);
        // Typed into the name box, as the user would: selectFile leaves the
        // box alone once it has the focus.
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(path);
        // QFileDialog declares accept as protected while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
}

std::vector<std::string> SplitLines(const QByteArray& bytes)
{
    // Text that ends in a line feed yields an empty last entry: "a\nb\n" gives "a", "b" and "".
    // Without that final feed the last entry is the line still open.
    std::vector<std::string> lines;
    for (const QByteArray& line : bytes.split('\n'))
        lines.push_back(line.toStdString());
    return lines;
}

std::string FloodText(const char* lineEnd)
{
    // Builds the output that seq is expected to give, from 1 up to the flood size, with the line
    // end the caller asks for.
    std::string text;
    for (int i = 1; i <= kFloodLines; ++i)
        text += std::to_string(i) + lineEnd;
    return text;
}

TEST_F(TerminalSession, CaptureOfAFloodHasEveryLineSentInTextAndRawForm)
{
    struct CaptureCase {
        const char* filter;
        int captureMode;
    } const cases[] = {{kCaptureTextFilter, 0}, {kCaptureRawFilter, 1}};
    // Each form gets its own run of the program, with a new shell and an empty screen, so the
    // first flood can't satisfy the waits of the second.
    for (const CaptureCase& c : cases) {
        SCOPED_TRACE(c.filter);
        WritePorts("exec:bash --norc --noprofile");
        Start();
        ActivateTerminal();
        WaitForPrompt();
        const QString log = HomePath("download/session.log");
        // Both rounds use the same path, so a log left by the earlier one is removed first.
        QFile::remove(log);
        EXPECT_FALSE(Update(TermCmd::CaptureDialog).checked);
        AnswerCaptureDialog(log, c.filter);
        ASSERT_TRUE(Send(TermCmd::CaptureDialog));
        ASSERT_TRUE(TheComm().IsCapturing());
        EXPECT_TRUE(Update(TermCmd::CaptureDialog).enabled);
        EXPECT_TRUE(Update(TermCmd::CaptureDialog).checked);
        EXPECT_EQ(TheComm().GetCaptureMode(), c.captureMode);

        // The shell works out the sum, so "flood-42" appears only in its output. The echoed
        // command line shows "flood-$((40+2))" and can't end the wait too early.
        TheComm().SendBytes("seq 1 " + std::to_string(kFloodLines) + "; echo flood-$((40+2))\n");
        ASSERT_TRUE(WaitFor([this] { return ScreenShows("flood-42"); }, 120000));
        ASSERT_TRUE(Send(TermCmd::CaptureDialog));  // the second choice stops the log
        EXPECT_FALSE(TheComm().IsCapturing());
        EXPECT_FALSE(Update(TermCmd::CaptureDialog).checked);

        // The file is read after the capture has stopped, when the log is complete.
        const QByteArray written = ReadFile(log);
        if (c.captureMode == 1) {
            // seq writes bare line feeds; the terminal device turns them into CR LF on the way
            // out, and the raw log must keep both bytes.
            EXPECT_TRUE(written.contains(QByteArray::fromStdString(FloodText("\r\n") + "flood-42\r\n")))
                << "every byte as the line brought it";
            EXPECT_TRUE(written.contains("\x1b[")) << "escapes kept";
        } else {
            EXPECT_FALSE(written.contains('\r'));
            EXPECT_FALSE(written.contains('\x1b'));
            const std::vector<std::string> lines = SplitLines(written);
            // The whole line must equal "1", so the command line, which merely contains that
            // digit, isn't taken for the start of the flood.
            const auto first = std::find(lines.begin(), lines.end(), "1");
            ASSERT_NE(first, lines.end());
            // Makes sure that the 200000 numbers and the closing line are there before they are
            // reached by index.
            ASSERT_GE(lines.end() - first, kFloodLines + 1);
            EXPECT_NE(first[-1].find("seq 1 200000"), std::string::npos) << "the command line, as typed";
            for (int i = 0; i < kFloodLines; ++i)
                ASSERT_EQ(first[i], std::to_string(i + 1)) << "line " << i + 1;
            // Counting starts at zero: first[0] is "1", first[199999] is "200000", and the line
            // after them is the marker.
            EXPECT_EQ(first[kFloodLines], "flood-42");
        }
        EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
        Stop();
    }
}

TEST_F(TerminalSession, ExitStopsTheCaptureWithNothingLost)
{
    WritePorts("exec:bash --norc --noprofile");
    Start();
    ActivateTerminal();
    WaitForPrompt();
    const QString log = HomePath("exit.log");
    AnswerCaptureDialog(log, kCaptureTextFilter);
    ASSERT_TRUE(Send(TermCmd::CaptureDialog));
    TheComm().SendBytes(std::string("echo last-$((6*7)); printf 'no line end'\n"));
    ASSERT_TRUE(WaitFor([this] { return ScreenShows("no line end"); }));
    // The capture is still running here, so the finished line must reach the file without a stop
    // or an exit to push it out.
    EXPECT_TRUE(WaitFor([&] { return ReadFile(log).contains("last-42\n"); }))
        << "a quiet line puts the log on disk";
    // The program ends with the capture switched on; no second menu choice closes the log.
    Stop();
    const std::vector<std::string> lines = SplitLines(ReadFile(log));
    EXPECT_NE(std::find(lines.begin(), lines.end(), "last-42"), lines.end());
    ASSERT_FALSE(lines.empty());
    // Only the start of the line is compared, since the shell prints its next prompt right behind
    // text that has no line end.
    EXPECT_EQ(lines.back().rfind("no line end", 0), 0u) << "the line still open when the program ended";
}

TEST_F(TerminalSession, CaptureToAFileThatCannotBeWrittenSaysSo)
{
    WritePorts("exec:cat");
    Start();
    ActivateTerminal();
    // A folder the dialog takes but where no file can be made, not even by root.
    AnswerCaptureDialog("/proc/ulvane-capture.log", kCaptureTextFilter);
    // The command counts as handled although the file can't be opened. What shows the failure is
    // the message, the unchecked menu entry and the capture that stays off.
    ASSERT_TRUE(Send(TermCmd::CaptureDialog));
    EXPECT_FALSE(TheComm().IsCapturing());
    EXPECT_FALSE(Update(TermCmd::CaptureDialog).checked);
    EXPECT_EQ(m_messages, QStringList{"Can not open the capture file."});
}

// The rows and columns that fit the terminal's window in its font.
QSize FittingScreen(ulvport::TermScreenWidget* screen)
{
    const QSize area = screen->viewport()->size();
    // Whole cells only, with a floor of 2 columns and 1 row. With a cell of 8 by 16 pixels, an
    // area of 700 by 500 would hold 87 columns and 31 rows. The result has columns as its width.
    return {std::max(2, area.width() / screen->CellSize().width()),
            std::max(1, area.height() / screen->CellSize().height())};
}

TEST_F(TerminalSession, OnAProgramsTerminalTheShellLearnsTheWindowsSize)
{
    WritePorts("exec:bash --norc --noprofile");
    CMainFrame* frame = Start();
    ActivateTerminal();
    WaitForPrompt();
    const auto& emulator = Screen()->Emulator();
    // One large window and then a smaller one, so the screen has to follow in both directions.
    for (const QSize window : {QSize(1100, 760), QSize(700, 500)}) {
        SCOPED_TRACE(window.width());
        frame->resize(window);
        // The check on the width matters for the second size: until the new layout arrives, the
        // emulator still fits the old, wider viewport, and the comparison of cells alone would
        // pass at once.
        ASSERT_TRUE(WaitFor([&] { return Screen()->viewport()->width() < window.width() &&
                                         QSize(emulator.Cols(), emulator.Rows()) == FittingScreen(Screen()); }));
        EXPECT_TRUE(Screen()->FollowsWindow());
        // stty prints rows before columns, the reverse of the order in QSize.
        const std::string expected = std::to_string(emulator.Rows()) + " " + std::to_string(emulator.Cols());
        // At 80 by 24 the test would pass even if the screen had never followed the window.
        EXPECT_NE(QSize(emulator.Cols(), emulator.Rows()), QSize(80, 24));
        Screen()->ClearSelection();
        TheComm().SendBytes(std::string("stty size\n"));
        EXPECT_TRUE(WaitFor([&] { return ScreenShows(expected); })) << "stty size should say " << expected;
        // Shrinking the screen must bring the cursor along; it may not stay outside the new rows
        // and columns.
        const ulvport::TermPos cursor = emulator.Cursor();
        EXPECT_LT(cursor.row, emulator.Rows());
        EXPECT_LT(cursor.col, emulator.Cols());
    }
    // Down to the smallest screen, and the shell keeps working.
    Screen()->resize(3, 3);
    // Three pixels hold no full cell, so the lower limits decide the size.
    EXPECT_EQ(emulator.Rows(), ulvport::TermScreenWidget::kMinFollowRows);
    EXPECT_EQ(emulator.Cols(), ulvport::TermScreenWidget::kMinFollowCols);
}

TEST_F(TerminalSession, OnASocketTheScreenKeeps80x24WhateverTheWindow)
{
    StartOnLoopback();
    m_app->MainWindow()->resize(1100, 760);
    // The resize has to be delivered before the checks. Waiting for 80 by 24 wouldn't do, as that
    // is already true beforehand.
    QCoreApplication::processEvents();
    EXPECT_FALSE(Screen()->FollowsWindow());
    EXPECT_EQ(Screen()->Emulator().Rows(), 24);
    EXPECT_EQ(Screen()->Emulator().Cols(), 80);
}

// Drags over the cells of a row from one column to another, as the user would.
void DragOverRow(ulvport::TermScreenWidget* screen, int row, int fromCol, int toCol)
{
    QWidget* area = screen->viewport();
    // The small offset puts the pointer inside the cell instead of on its edge, near the left
    // side, so the cell at the end column stays out of the selection.
    const QPoint from = screen->CellOrigin({row, fromCol}) + QPoint(1, 3);
    const QPoint to = screen->CellOrigin({row, toCol}) + QPoint(1, 3);
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    QTest::mouseMove(area, to);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
}

TEST_F(TerminalSession, SelectingThenMiddleClickPastesTheSelectionToTheLine)
{
    StartOnLoopback();
    // The leading CR LF puts the words on a row of their own, which the search for an exact match
    // below depends on.
    m_line->write("\r\nfirst word second\r\n");
    ASSERT_TRUE(WaitFor([this] { return ScreenShows("first word second"); }));
    Screen()->FlushRepaint();
    int row = 0;
    while (ScreenRows()[row] != "first word second")
        ++row;
    // "word" occupies columns 6 to 9, and the drag ends at the start of column 10.
    DragOverRow(Screen(), row, 6, 10);
    EXPECT_EQ(Screen()->SelectedText(), "word\r\n");
    // The line may already have carried bytes, so only what arrives after this point is compared.
    const qsizetype before = LineBytes().size();
    QTest::mouseClick(Screen()->viewport(), Qt::MiddleButton, {}, Screen()->CellOrigin({0, 0}) + QPoint(2, 2));
    // Four bytes are expected, not six: the selection's own CR LF is dropped before it goes to the
    // line.
    EXPECT_TRUE(WaitFor([&] { return LineBytes().size() >= before + 4; }));
    EXPECT_EQ(LineBytes().mid(before), "word");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

// Opens the right-button menu over the screen and chooses `text` in it.
bool ChooseInMenu(ulvport::TermScreenWidget* screen, const QString& text, bool* enabled = nullptr)
{
    // Sends the event a right click would cause, then looks for the popup it opened. The result
    // tells whether the entry exists; a disabled entry gives true but isn't triggered. Without a
    // menu, `enabled` is left untouched.
    const QPoint at = screen->CellOrigin({2, 2});
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, screen->viewport()->mapToGlobal(at));
    QApplication::sendEvent(screen->viewport(), &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == text)
            chosen = action;
    if (enabled)
        *enabled = chosen && chosen->isEnabled();
    if (chosen && chosen->isEnabled())
        chosen->trigger();
    // Closed even when nothing was chosen, so that the next call finds its own popup and not this
    // one.
    menu->close();
    return chosen != nullptr;
}

TEST_F(TerminalSession, RightButtonMenuCopiesPastesClearsAndSelectsAll)
{
    StartOnLoopback();
    // The clipboard belongs to the whole application and may hold text from an earlier test, which
    // would turn Paste on.
    QGuiApplication::clipboard()->clear();
    bool enabled = true;
    ASSERT_TRUE(ChooseInMenu(Screen(), "&Copy", &enabled));
    EXPECT_FALSE(enabled) << "nothing selected yet";
    ASSERT_TRUE(ChooseInMenu(Screen(), "&Paste", &enabled));
    EXPECT_FALSE(enabled) << "nothing on the clipboard";

    ASSERT_TRUE(ChooseInMenu(Screen(), "Select &All"));
    const std::string all = Screen()->SelectedText();
    EXPECT_NE(all.find("Ulvane is a full feature WWW Internet browser"), std::string::npos);
    EXPECT_NE(all.find("require a SLIP/PPP connection."), std::string::npos);

    ASSERT_TRUE(ChooseInMenu(Screen(), "&Copy", &enabled));
    EXPECT_TRUE(enabled);
    // The selection ends in CR LF, and those two bytes are what the copy leaves out.
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), all.substr(0, all.size() - 2))
        << "as the menu's Copy: without the last line end";

    QGuiApplication::clipboard()->setText("ls\r\npwd\r\n");
    const qsizetype before = LineBytes().size();
    ASSERT_TRUE(ChooseInMenu(Screen(), "&Paste", &enabled));
    EXPECT_TRUE(enabled);
    // The clipboard text has 9 bytes; without its two carriage returns 7 are left to send.
    EXPECT_TRUE(WaitFor([&] { return LineBytes().size() >= before + 7; }));
    EXPECT_EQ(LineBytes().mid(before), "ls\npwd\n");

    ASSERT_TRUE(ChooseInMenu(Screen(), "C&lear"));
    for (const std::string& row : ScreenRows())
        EXPECT_EQ(row, "");
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join("|").toStdString();
}

}  // namespace
