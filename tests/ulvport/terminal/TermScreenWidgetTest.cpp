// The comm window's terminal under the offscreen platform: keys reach the
// line, answers go back, local text does not, the mouse selects, Copy drops
// the final line end, and a flood is painted in a few coalesced repaints.
#include "ulvport/TermScreenWidget.h"

#include <QApplication>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ulvport::Emulation;
using ulvport::TermPos;
using ulvport::TermScreenWidget;

// Counts the paint events of a widget's viewport.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

class TermWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        widget.SetSendFunction([this](const uint8_t* bytes, size_t count) {
            line.append(reinterpret_cast<const char*>(bytes), count);
        });
        widget.resize(widget.sizeHint());
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        widget.setFocus();
    }

    void Feed(const std::string& bytes)
    {
        widget.FeedHostBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }

    QPoint Boundary(int row, int col) const
    {
        return widget.CellOrigin({row, col}) + QPoint(1, widget.CellSize().height() / 2);
    }

    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(widget.viewport(), Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, widget.viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(widget.viewport(), &move);
        QTest::mouseRelease(widget.viewport(), Qt::LeftButton, {}, to);
    }

    // Copy as the terminal window does it: length n, a buffer of n + 50,
    // the text cut before its last two characters (the final line end).
    std::string Copied()
    {
        const int32_t length = widget.SelectionLength();
        if (length <= 0)
            return "(nothing)";
        std::vector<char> buffer(static_cast<size_t>(length) + 50);
        const int32_t copied = widget.CopySelectedText(buffer.data(), length);
        if (copied <= 0)
            return "(nothing)";
        buffer[static_cast<size_t>(copied - 2)] = '\0';
        return buffer.data();
    }

    TermScreenWidget widget;
    std::string line;
};

TEST_F(TermWindow, TypedKeysReachTheLine)
{
    widget.SetEmulation(Emulation::Vt100);
    QTest::keyClicks(&widget, "ls -l");
    QTest::keyClick(&widget, Qt::Key_Return);
    QTest::keyClick(&widget, Qt::Key_Tab);
    QTest::keyClick(&widget, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&widget, Qt::Key_Backspace);
    EXPECT_EQ(line, "ls -l\r\t\x03\x7f");
}

TEST_F(TermWindow, CursorKeysFollowTheHostsMode)
{
    widget.SetEmulation(Emulation::Vt100);
    QTest::keyClick(&widget, Qt::Key_Up);
    Feed("\x1b[?1h");
    QTest::keyClick(&widget, Qt::Key_Up);
    QTest::keyClick(&widget, Qt::Key_5, Qt::KeypadModifier);
    widget.SetEmulation(Emulation::Vt52);
    QTest::keyClick(&widget, Qt::Key_Up);
    EXPECT_EQ(line, "\x1b[A\x1bOA" "5\x1b" "A");
}

TEST_F(TermWindow, AnswersGoToTheLineButLocalTextIsOnlyShown)
{
    widget.SetEmulation(Emulation::Vt100);
    Feed("\x1b[3;4H\x1b[6n");
    EXPECT_EQ(line, "\x1b[3;4R");
    line.clear();
    widget.DisplayText("\x1b[H\x1b[33mUlvane\x1b[37m\x1b[6n");
    EXPECT_EQ(line, "");
    EXPECT_EQ(widget.Emulator().RowText(0), "Ulvane");
}

TEST_F(TermWindow, CopyOfAOneLineSelectionDropsItsLineEnd)
{
    Feed("$ echo hello\r\nhello\r\n");
    widget.FlushRepaint();
    Drag(Boundary(0, 2), Boundary(0, 12));
    ASSERT_EQ(widget.SelectedText(), "echo hello\r\n");
    EXPECT_EQ(widget.SelectionLength(), 12);
    EXPECT_EQ(Copied(), "echo hello");
}

TEST_F(TermWindow, MultiLineSelectionEndsEveryLineInCrLf)
{
    Feed("first line\r\nsecond\r\nthird\r\n");
    widget.FlushRepaint();
    Drag(Boundary(2, 3), Boundary(0, 6));  // dragged upwards
    EXPECT_EQ(widget.SelectedText(), "line\r\nsecond\r\nthi\r\n");
    char small[8];
    EXPECT_EQ(widget.CopySelectedText(small, sizeof small), 8);  // cut at the buffer's size
    EXPECT_EQ(std::string(small, 8), "line\r\nse");
    EXPECT_EQ(Copied(), "line\r\nsecond\r\nthi");
}

TEST_F(TermWindow, AClickSelectsNothingAndCopiesNothing)
{
    Feed("text");
    widget.FlushRepaint();
    QTest::mouseClick(widget.viewport(), Qt::LeftButton, {}, Boundary(0, 1));
    EXPECT_EQ(widget.SelectionLength(), 0);
    char buffer[4] = "xyz";
    EXPECT_EQ(widget.CopySelectedText(buffer, sizeof buffer), 0);
    EXPECT_EQ(Copied(), "(nothing)");
}

TEST_F(TermWindow, ClearEmptiesTheScreenAndTheScrollBack)
{
    std::string lines;
    for (int i = 0; i < 60; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    Feed(lines);
    widget.FlushRepaint();
    EXPECT_EQ(widget.verticalScrollBar()->minimum(), -37);
    widget.ClearScreen();
    EXPECT_EQ(widget.verticalScrollBar()->minimum(), 0);
    EXPECT_EQ(widget.Emulator().RowText(0), "");
}

TEST_F(TermWindow, ScrollBackStaysInViewWhileLinesArrive)
{
    std::string lines;
    for (int i = 0; i < 60; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    Feed(lines);
    widget.FlushRepaint();
    widget.verticalScrollBar()->setValue(-10);
    Feed("more\r\nmore\r\n");
    widget.FlushRepaint();
    EXPECT_EQ(widget.verticalScrollBar()->value(), -12);
    QTest::keyClick(&widget, Qt::Key_A);  // typing shows the screen again
    EXPECT_EQ(widget.verticalScrollBar()->value(), 0);
}

TEST_F(TermWindow, DraggingAboveTheWindowSelectsIntoTheScrollback)
{
    std::string lines;
    for (int i = 0; i < 30; ++i)
        lines += "line " + std::to_string(i) + "\r\n";
    Feed(lines);
    widget.FlushRepaint();
    QTest::mousePress(widget.viewport(), Qt::LeftButton, {}, Boundary(0, 0));
    for (int i = 0; i < 3; ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(2, -5), widget.viewport()->mapToGlobal(QPointF(2, -5)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget.viewport(), &move);
    }
    EXPECT_EQ(widget.verticalScrollBar()->value(), -3);
    EXPECT_EQ(widget.Selection().Begin().row, -4);  // the line just above the view
    EXPECT_EQ(widget.SelectedText(), "line 3\r\nline 4\r\nline 5\r\nline 6\r\n\r\n");
}

TEST_F(TermWindow, AFloodIsPaintedInFewRepaints)
{
    PaintCounter counter;
    widget.viewport()->installEventFilter(&counter);
    QApplication::processEvents();
    counter.paints = 0;
    std::string chunk;
    for (int i = 0; i < 40; ++i)
        chunk += "\x1b[1;32mflooding\x1b[0m the terminal with text and colours " + std::to_string(i) + "\r\n";
    for (int i = 0; i < 500; ++i) {
        Feed(chunk);
        QApplication::processEvents();  // as the event loop runs between reads
    }
    QTest::qWait(3 * TermScreenWidget::kRepaintIntervalMs);
    // One repaint per interval at most, not one per read.
    EXPECT_GE(counter.paints, 1);
    EXPECT_LT(counter.paints, 100);
    EXPECT_EQ(widget.Emulator().RowText(22), "flooding the terminal with text and colours 39");
}

TEST_F(TermWindow, ColourModesAndGrab)
{
    Feed("\x1b[41m  \x1b[0m");
    widget.FlushRepaint();
    const QPoint inside = widget.CellOrigin({0, 0}) + QPoint(2, 2);
    widget.SetColorMode(ulvport::TermColorMode::Color);
    QImage color = widget.viewport()->grab().toImage();
    EXPECT_EQ(QColor(color.pixel(inside)), QColor(205, 0, 0));
    widget.SetColorMode(ulvport::TermColorMode::Gray);
    QImage gray = widget.viewport()->grab().toImage();
    const QColor grayed(gray.pixel(inside));
    EXPECT_EQ(grayed.red(), grayed.green());
    EXPECT_EQ(grayed.red(), 61);
    widget.SetColorMode(ulvport::TermColorMode::BlackWhite);
    QImage mono = widget.viewport()->grab().toImage();
    EXPECT_EQ(QColor(mono.pixel(inside)), QColor(0, 0, 0));
}

}  // namespace
