/*
 * Draws the emulator's cell grid in a scroll area and turns keys and mouse actions into host input
 * and selections. Host bytes enter through FeedHostBytes, replies leave through SendOutput, and a
 * timer gathers the damage so that FlushRepaint can answer many feeds with one update. Row 0 is
 * the first line of the live screen, negative rows lie in the scrollback, and the vertical bar's
 * value is the row at the top of the view. Painting, hit tests and the selection share these
 * coordinates, so the selection has to be shifted when lines scroll off.
 */
#include "ulvport/TermScreenWidget.h"

#include "ulvport/TermKeyMap.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>

namespace ulvport {

namespace {

// Punctuation counts as part of a word, so a path such as /usr/lib is picked whole; blanks,
// control characters, empty cells and quotes end it.
bool IsWordCharacter(char32_t ch) { return ch > U' ' && ch != U'"' && ch != U'\'' && ch != U'`'; }

// Cells drawn together share colours and font attributes.
bool SameLook(const TermCell& a, const TermCell& b)
{
    return a.fg == b.fg && a.bg == b.bg && a.attrs == b.attrs;
}

}  // namespace

TermScreenWidget::TermScreenWidget(QWidget* parent) : QAbstractScrollArea(parent)
{
    // Bars that are always present keep the viewport's size independent of their ranges, so
    // fitting the grid cannot toggle a bar and change the size it was computed from.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // Qt no longer clears the viewport before a paint, so paintEvent has to fill the whole
    // rectangle it is given.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    m_repaintTimer.setSingleShot(true);
    m_repaintTimer.setInterval(kRepaintIntervalMs);
    connect(&m_repaintTimer, &QTimer::timeout, this, &TermScreenWidget::FlushRepaint);
    SetTerminalFont(DefaultFont());
}

void TermScreenWidget::SetFollowWindow(bool follow)
{
    m_followWindow = follow;
    if (follow)
        FitScreenToWindow();
    else
        ResizeScreen(TerminalEmulator::kDefaultRows, TerminalEmulator::kDefaultCols);
}

void TermScreenWidget::FitScreenToWindow()
{
    // A hidden window has no size of its own yet; it fits when it is shown.
    if (!m_followWindow || !isVisible())
        return;
    const QSize area = viewport()->size();
    // Partial cells are dropped: 600 pixels at a cell height of 16 give 37 rows before the clamp.
    const int rows = std::clamp(area.height() / m_cellHeight, kMinFollowRows, TerminalEmulator::kMaxRows);
    const int cols = std::clamp(area.width() / m_cellWidth, kMinFollowCols, TerminalEmulator::kMaxCols);
    ResizeScreen(rows, cols);
}

void TermScreenWidget::ResizeScreen(int rows, int cols)
{
    // Most pixel-wise window changes leave the grid as it is; returning here keeps the selection
    // and spares listeners a signal without news.
    if (rows == m_emulator.Rows() && cols == m_emulator.Cols())
        return;
    m_emulator.Resize(rows, cols);
    // Cells under the selection may be gone or moved.
    m_selection.Clear();
    UpdateScrollBars();
    // Delivers pending bells and emulation changes; the full update after it covers whatever the
    // damage rectangle leaves out.
    FlushRepaint();
    viewport()->update();
    emit screenSizeChanged(m_emulator.Rows(), m_emulator.Cols());
}

QFont TermScreenWidget::DefaultFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Terminal"), QStringLiteral("DejaVu Sans Mono")});
    // The hint and the fixed pitch steer Qt's font matching when neither family is installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(14);
    return font;
}

void TermScreenWidget::FeedHostBytes(const uint8_t* bytes, size_t count)
{
    m_emulator.Feed(bytes, count);
    // Replies go out at once, not with the delayed repaint, since the host may be waiting for
    // them.
    SendOutput();
    ScheduleRepaint();
}

void TermScreenWidget::DisplayText(std::string_view text)
{
    SendOutput();  // keep what was already due for the line
    m_emulator.ShowLocalText(text);
    // Replies provoked by local text are thrown away, because the host never asked for them.
    m_emulator.TakeOutput();
    ScheduleRepaint();
}

void TermScreenWidget::ClearScreen()
{
    m_emulator.Clear();
    m_selection.Clear();
    FlushRepaint();
}

void TermScreenWidget::SetEmulation(Emulation emulation)
{
    m_emulator.SetEmulation(emulation);
    ScheduleRepaint();
    // Whether bold means a brighter colour or a bold font depends on the emulation, so cells that
    // did not change need repainting too.
    viewport()->update();
}

void TermScreenWidget::SetColorMode(TermColorMode mode)
{
    m_colorMode = mode;
    viewport()->update();
}

void TermScreenWidget::SetCursorShape(TermCursorShape shape)
{
    m_cursorShape = shape;
    viewport()->update();
}

void TermScreenWidget::SetTerminalFont(const QFont& font)
{
    m_font = font;
    const QFontMetrics metrics(m_font);
    // The width of one M stands for every column, which presumes a fixed-pitch font. The minimum
    // of 1 protects the divisions by the cell size elsewhere.
    m_cellWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('M')));
    m_cellHeight = std::max(1, metrics.height());
    m_ascent = metrics.ascent();
    FitScreenToWindow();
    // Needed even after fitting, which does nothing in a hidden or fixed-size screen, while the
    // horizontal range depends on the new cell width.
    UpdateScrollBars();
    updateGeometry();
    viewport()->update();
}

void TermScreenWidget::ClearSelection()
{
    m_selection.Clear();
    viewport()->update();
    emit selectionChanged();
}

int32_t TermScreenWidget::SelectionLength() const
{
    // The cap keeps the conversion from turning a huge size negative.
    return static_cast<int32_t>(std::min<size_t>(SelectedText().size(), INT32_MAX));
}

int32_t TermScreenWidget::CopySelectedText(char* buffer, int32_t size) const
{
    if (!buffer || size <= 0)
        return 0;
    const std::string text = SelectedText();
    const auto count = static_cast<int32_t>(std::min<size_t>(text.size(), static_cast<size_t>(size)));
    std::copy_n(text.data(), count, buffer);
    // The terminator is written only if there is room: five bytes of text fill a buffer of 5
    // without one, while a buffer of 8 gets it. The result is 5 both times.
    if (count < size)
        buffer[count] = '\0';
    return count;
}

void TermScreenWidget::SendOutput()
{
    if (!m_emulator.HasOutput())
        return;
    // Taken even without a send function, so stale output cannot pile up and reach a line attached
    // later.
    const std::string out = m_emulator.TakeOutput();
    if (m_send)
        m_send(reinterpret_cast<const uint8_t*>(out.data()), out.size());
}

void TermScreenWidget::ScheduleRepaint()
{
    // A running timer is not restarted; under a steady stream of bytes that would put the repaint
    // off again and again.
    if (!m_repaintTimer.isActive())
        m_repaintTimer.start();
}

int TermScreenWidget::TopRow() const { return verticalScrollBar()->value(); }

// Takes the damage once and acts on it. Bells and emulation changes are signalled before the early
// returns, which would otherwise lose them.
void TermScreenWidget::FlushRepaint()
{
    m_repaintTimer.stop();
    const TermDamage damage = m_emulator.TakeDamage();
    if (damage.bells > 0) {
        QApplication::beep();
        emit bellRang();
    }
    if (damage.emulationChanged)
        emit emulationChangedByHost(static_cast<int>(m_emulator.GetEmulation()));
    if (damage.scrollbackCleared) {
        m_selection.Clear();
        UpdateScrollBars();
        viewport()->update();
        return;
    }
    if (damage.linesScrolledOff > 0) {
        // Lines that scroll off move every row up: after three of them, a selection on row 5
        // belongs on row 2. The second argument is the oldest row that still exists.
        m_selection.ShiftRows(-damage.linesScrolledOff, -m_emulator.ScrollbackLines());
        // Read before the bars are updated, because that may change the value. A reader at -10
        // goes to -13 after three lines, but not past the oldest line.
        const int top = TopRow();
        UpdateScrollBars();
        // A reader looking at the scrollback keeps the same lines in view.
        if (top < 0)
            verticalScrollBar()->setValue(std::max(top - damage.linesScrolledOff, -m_emulator.ScrollbackLines()));
        viewport()->update();
        return;
    }
    if (!damage.rect.IsEmpty()) {
        const TermRect& rect = damage.rect;
        // The end row and column are exclusive. Uniting the rectangles of the first and last
        // damaged rows covers the rows between them.
        viewport()->update(CellRect(rect.startRow, rect.startCol, rect.endCol - rect.startCol)
                               .united(CellRect(rect.endRow - 1, rect.startCol, rect.endCol - rect.startCol)));
    }
}

QRect TermScreenWidget::CellRect(int screenRow, int col, int cols) const
{
    // With the top row at -5, screen row 0 is drawn five cell heights down.
    return QRect(col * m_cellWidth - horizontalScrollBar()->value(), (screenRow - TopRow()) * m_cellHeight,
                 cols * m_cellWidth, m_cellHeight);
}

QPoint TermScreenWidget::CellOrigin(TermPos cell) const { return CellRect(cell.row, cell.col).topLeft(); }

void TermScreenWidget::UpdateScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    const bool atBottom = vertical->value() == vertical->maximum();
    // The maximum is always 0, the live screen; only the minimum moves as scrollback grows.
    vertical->setRange(-m_emulator.ScrollbackLines(), 0);
    vertical->setPageStep(m_emulator.Rows());
    vertical->setSingleStep(1);
    if (atBottom)
        vertical->setValue(0);
    QScrollBar* horizontal = horizontalScrollBar();
    // Counts pixels, whereas the vertical bar counts rows: 80 columns of 8 pixels in a viewport of
    // 600 give a range of 0 to 40.
    horizontal->setRange(0, std::max(0, m_emulator.Cols() * m_cellWidth - viewport()->width()));
    horizontal->setPageStep(std::max(1, viewport()->width()));
    horizontal->setSingleStep(m_cellWidth);
}

QSize TermScreenWidget::sizeHint() const
{
    // Asks for room to show the whole grid without scrolling, including both bars and the frame on
    // either side.
    const int frame = 2 * frameWidth();
    return {m_emulator.Cols() * m_cellWidth + verticalScrollBar()->sizeHint().width() + frame,
            m_emulator.Rows() * m_cellHeight + horizontalScrollBar()->sizeHint().height() + frame};
}

void TermScreenWidget::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    FitScreenToWindow();
    // The bars depend on the viewport's width, so they are updated even when the grid keeps its
    // size.
    UpdateScrollBars();
}

void TermScreenWidget::showEvent(QShowEvent* event)
{
    QAbstractScrollArea::showEvent(event);
    // Catches up on the fitting that was skipped while the window was hidden.
    FitScreenToWindow();
}

void TermScreenWidget::scrollContentsBy(int, int) { viewport()->update(); }

void TermScreenWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    // Also covers the area below the last row and right of the last column, which PaintRow leaves
    // alone.
    painter.fillRect(event->rect(), PaletteColor(0));
    const int firstView = std::max(0, event->rect().top() / m_cellHeight);
    const int lastView = event->rect().bottom() / m_cellHeight;
    const int scrollX = horizontalScrollBar()->value();
    const int firstCol = std::max(0, (event->rect().left() + scrollX) / m_cellWidth);
    // The limit is exclusive: pixel 639 at 8 pixels a cell lies in column 79 and gives 80.
    const int lastCol = std::min(m_emulator.Cols(), (event->rect().right() + scrollX) / m_cellWidth + 1);
    for (int view = firstView; view <= lastView; ++view)
        PaintRow(painter, view, firstCol, lastCol);
    // Comes last, because the rows would paint over it.
    PaintCursor(painter);
}

void TermScreenWidget::PaintRow(QPainter& painter, int viewRow, int firstCol, int lastCol)
{
    const int row = TopRow() + viewRow;
    if (row >= m_emulator.Rows())
        return;
    // Bold is shown either as a brighter colour or by a bold font, never both; the same flag
    // decides each.
    const bool brightBold = m_emulator.GetEmulation() == Emulation::Ansi;
    // Back up over a wide character's continuation so the character is drawn whole.
    while (firstCol > 0 && m_emulator.CellAt(row, firstCol).width == 0)
        --firstCol;
    int col = firstCol;
    while (col < lastCol) {
        const TermCell first = m_emulator.CellAt(row, col);
        const bool selected = m_selection.Contains({row, col});
        // The run grows while the look and the selected state stay the same, so one background
        // fill and one font serve all of it.
        int end = col + 1;
        while (end < lastCol) {
            const TermCell next = m_emulator.CellAt(row, end);
            if (!SameLook(first, next) || m_selection.Contains({row, end}) != selected)
                break;
            ++end;
        }
        const TermCellColors colors = CellColors(first, m_colorMode, brightBold, selected);
        const QRect runRect = CellRect(row, col, end - col);
        painter.fillRect(runRect, colors.background);
        QFont font = m_font;
        font.setBold(first.attrs.bold && !brightBold);
        font.setItalic(first.attrs.italic);
        font.setUnderline(first.attrs.underline);
        font.setStrikeOut(first.attrs.strike);
        painter.setFont(font);
        painter.setPen(colors.foreground);
        // ASCII runs in one piece; anything else cell by cell, so a glyph from
        // a fallback font cannot push the columns after it out of line.
        QString ascii;
        int asciiStart = col;
        // Draws the collected characters from the column of the first one. Any other character
        // flushes them before it is drawn itself.
        auto flushAscii = [&] {
            if (!ascii.isEmpty())
                painter.drawText(CellRect(row, asciiStart).left(), runRect.top() + m_ascent, ascii);
            ascii.clear();
        };
        for (int c = col; c < end; ++c) {
            const TermCell cell = m_emulator.CellAt(row, c);
            // The second half of a wide character has nothing to draw; its first cell already drew
            // the glyph.
            if (cell.width == 0)
                continue;
            // An empty cell becomes a space, which keeps later characters of the run in their
            // columns.
            const char32_t ch = cell.ch == 0 ? U' ' : cell.ch;
            if (ch < 0x80 && cell.combining == 0) {
                if (ascii.isEmpty())
                    asciiStart = c;
                ascii.append(QChar(static_cast<char16_t>(ch)));
                continue;
            }
            flushAscii();
            // The combining mark goes into the same string as its base, so the font engine can
            // place it on the letter.
            char32_t chars[2] = {ch, cell.combining};
            painter.drawText(CellRect(row, c).left(), runRect.top() + m_ascent,
                             QString::fromUcs4(chars, cell.combining ? 2 : 1));
        }
        flushAscii();
        col = end;
    }
}

void TermScreenWidget::PaintCursor(QPainter& painter)
{
    if (m_cursorShape == TermCursorShape::None || !m_emulator.CursorVisible())
        return;
    const TermPos cursor = m_emulator.Cursor();
    // While the view is scrolled back, this rectangle moves down with the rows and may lie below
    // the viewport, where none of it shows.
    const QRect rect = CellRect(cursor.row, cursor.col);
    const TermCell cell = m_emulator.CellAt(cursor.row, cursor.col);
    const TermCellColors colors = CellColors(cell, m_colorMode, false, false);
    // Without the focus, either visible shape becomes a hollow box. The rectangle is one pixel
    // smaller because QPainter draws the outline's right and bottom edges one pixel outside it.
    if (!hasFocus()) {
        painter.setPen(colors.foreground);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        return;
    }
    if (m_cursorShape == TermCursorShape::Underline) {
        painter.fillRect(rect.adjusted(0, rect.height() - 2, 0, 0), colors.foreground);
        return;
    }
    // The block covers the glyph already painted, so the character is drawn again in the
    // background colour.
    painter.fillRect(rect, colors.foreground);
    if (cell.ch != 0 && cell.width != 0) {
        painter.setFont(m_font);
        painter.setPen(colors.background);
        char32_t ch = cell.ch;
        painter.drawText(rect.left(), rect.top() + m_ascent, QString::fromUcs4(&ch, 1));
    }
}

void TermScreenWidget::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // These two combinations page through the scrollback and do not reach the host; without Shift,
    // the keys go to the emulator.
    if (shift && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        verticalScrollBar()->triggerAction(event->key() == Qt::Key_PageUp ? QAbstractSlider::SliderPageStepSub
                                                                          : QAbstractSlider::SliderPageStepAdd);
        return;
    }
    if (!PassKeyToEmulator(*event, m_emulator)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    // PressKey and TypeChar leave their bytes in the emulator's output; this sends them.
    SendOutput();
    verticalScrollBar()->setValue(0);  // typing brings the screen back into view
}

// Finds the gap between cells nearest to the point, not a cell, so columns run from 0 to Cols
// inclusive. With 8-pixel cells, x = 11 gives boundary 1 and x = 12 gives 2.
TermPos TermScreenWidget::BoundaryAt(QPoint point) const
{
    const int x = point.x() + horizontalScrollBar()->value();
    const int col = std::clamp((x + m_cellWidth / 2) / m_cellWidth, 0, m_emulator.Cols());
    // Negative heights need their own case, since division rounds towards zero and -5 / 16 would
    // stay on the top row.
    const int view = point.y() < 0 ? -1 : point.y() / m_cellHeight;
    const int row = std::clamp(TopRow() + view, -m_emulator.ScrollbackLines(), m_emulator.Rows() - 1);
    return {row, col};
}

void TermScreenWidget::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::MiddleButton) {
        PasteXSelection();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    m_selecting = true;
    m_selection.Start(BoundaryAt(event->position().toPoint()));
    viewport()->update();
}

void TermScreenWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting)
        return;
    const QPoint point = event->position().toPoint();
    // Dragging past the top or bottom scrolls, so a selection can reach into the scrollback.
    if (point.y() < 0)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (point.y() >= viewport()->height())
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    // Runs after the scrolling, because BoundaryAt reads the bar's new value and so takes in the
    // line just revealed.
    m_selection.Extend(BoundaryAt(point));
    viewport()->update();
}

void TermScreenWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_selecting) {
        m_selection.Extend(BoundaryAt(event->position().toPoint()));
        m_selecting = false;
        viewport()->update();
        // An empty selection is not offered, so the X selection keeps its former text.
        OfferSelection();
        emit selectionChanged();
    }
}

void TermScreenWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The word under the mouse.
    const QPoint point = event->position().toPoint();
    const TermPos at = BoundaryAt(point);
    // Takes the cell under the pointer, without the rounding of BoundaryAt: at 8 pixels a cell, x
    // = 12 is nearest boundary 2 but lies in cell 1.
    const int col = std::clamp((point.x() + horizontalScrollBar()->value()) / m_cellWidth, 0, m_emulator.Cols() - 1);
    if (!IsWordCharacter(m_emulator.CellAt(at.row, col).ch))
        return;
    int begin = col;
    while (begin > 0 && IsWordCharacter(m_emulator.CellAt(at.row, begin - 1).ch))
        --begin;
    int end = col + 1;
    while (end < m_emulator.Cols() && IsWordCharacter(m_emulator.CellAt(at.row, end).ch))
        ++end;
    // The end is exclusive: a word in cells 4 to 8 is selected from boundary 4 to 9.
    m_selection.Start({at.row, begin});
    m_selection.Extend({at.row, end});
    // Qt sends another release after the double click; with this flag off, it cannot shrink the
    // word to the mouse position.
    m_selecting = false;
    viewport()->update();
    OfferSelection();
    emit selectionChanged();
}

void TermScreenWidget::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The cursor changes between solid and hollow with the focus, so gaining or losing it needs a
    // repaint.
    viewport()->update();
}

void TermScreenWidget::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

// Qt asks here before it delivers Tab or Shift+Tab; refusing to move the focus lets the key go on
// to keyPressEvent.
bool TermScreenWidget::focusNextPrevChild(bool) { return false; }  // Tab belongs to the host

}  // namespace ulvport
