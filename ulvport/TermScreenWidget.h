// The comm window's terminal: draws the emulator's cells in the terminal
// font with both scroll bars (scrollback above, the screen's width across),
// passes typed keys to the emulator and its bytes to the line, selects with
// the mouse. Selecting copies to the X selection, the middle button pastes
// it, the right button opens Copy / Paste / Clear / Select All. On a line
// that tells the far side its size, the screen takes the rows and columns
// that fit the window; otherwise it stays 80x24. Received bytes are shown as they come; the screen is repainted
// at most once per repaint interval, from the merged damage, so a flood of
// input leaves the window responsive.
#pragma once

#include "ulvport/TermPalette.h"
#include "ulvport/core/emulator/TermSelection.h"
#include "ulvport/core/emulator/TerminalEmulator.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QTimer>

#include <functional>
#include <string>
#include <string_view>

namespace ulvport {

enum class TermCursorShape : int { None = 1, Underline = 2, Block = 3 };

// The items of the terminal's right-button menu that the owner carries out.
enum class TermMenuChoice : int { Copy = 1, Paste = 2, Clear = 3 };

class TermScreenWidget : public QAbstractScrollArea {
    Q_OBJECT

public:
    using SendFunction = std::function<void(const uint8_t* bytes, size_t count)>;

    static constexpr int kRepaintIntervalMs = 20;
    // The smallest screen that follows the window: two columns hold a wide character.
    static constexpr int kMinFollowRows = 1;
    static constexpr int kMinFollowCols = 2;

    explicit TermScreenWidget(QWidget* parent = nullptr);

    TerminalEmulator& Emulator() { return m_emulator; }
    const TerminalEmulator& Emulator() const { return m_emulator; }

    // Where typed keys and the emulator's answers go (the line).
    void SetSendFunction(SendFunction send) { m_send = std::move(send); }

    // Bytes from the host: shown; the emulator's answers are sent back.
    void FeedHostBytes(const uint8_t* bytes, size_t count);
    // Text of our own: shown, never sent, and no answer goes out for it.
    void DisplayText(std::string_view text);
    void ClearScreen();

    void SetEmulation(Emulation emulation);
    void SetColorMode(TermColorMode mode);
    TermColorMode ColorMode() const { return m_colorMode; }
    void SetCursorShape(TermCursorShape shape);
    TermCursorShape CursorShape() const { return m_cursorShape; }
    void SetTerminalFont(const QFont& font);
    QFont TerminalFont() const { return m_font; }
    static QFont DefaultFont();
    QSize CellSize() const { return {m_cellWidth, m_cellHeight}; }

    const TermSelection& Selection() const { return m_selection; }
    std::string SelectedText() const { return m_selection.Text(m_emulator); }
    void ClearSelection();
    // Everything in the scrollback and on the screen down to its last text or the cursor.
    void SelectAll();
    // The selection as the comm object hands it out: its length in bytes, and
    // up to size bytes of it copied into buffer (zero-terminated when room is
    // left); both count 0 when nothing is selected.
    int32_t SelectionLength() const;
    int32_t CopySelectedText(char* buffer, int32_t size) const;

    // Applies the damage gathered so far at once instead of at the next interval.
    void FlushRepaint();
    // The window position of a cell's top left corner (for tests and tools).
    QPoint CellOrigin(TermPos cell) const;

    // On: the screen's rows and columns follow the window's size (each change
    // is signalled). Off: the screen is 80x24, whatever the window.
    void SetFollowWindow(bool follow);
    bool FollowsWindow() const { return m_followWindow; }

    QSize sizeHint() const override;

signals:
    void bellRang();
    void emulationChangedByHost(int emulation);
    void selectionChanged();
    void screenSizeChanged(int rows, int cols);
    // Copy, Paste or Clear was chosen in the right-button menu.
    void menuChosen(ulvport::TermMenuChoice choice);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void scrollContentsBy(int dx, int dy) override;
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void SendOutput();
    void ScheduleRepaint();
    void UpdateScrollBars();
    void FitScreenToWindow();
    void ResizeScreen(int rows, int cols);
    // The selection's text, one LF between lines, to the X selection.
    void OfferSelection();
    void PasteXSelection();
    int TopRow() const;
    TermPos BoundaryAt(QPoint point) const;
    void PaintRow(class QPainter& painter, int viewRow, int firstCol, int lastCol);
    void PaintCursor(class QPainter& painter);
    QRect CellRect(int screenRow, int col, int cols = 1) const;

    TerminalEmulator m_emulator;
    TermSelection m_selection;
    SendFunction m_send;
    QTimer m_repaintTimer;
    QFont m_font;
    int m_cellWidth = 8;
    int m_cellHeight = 16;
    int m_ascent = 12;
    TermColorMode m_colorMode = TermColorMode::Color;
    TermCursorShape m_cursorShape = TermCursorShape::Block;
    bool m_selecting = false;
    bool m_followWindow = false;
};

}  // namespace ulvport
