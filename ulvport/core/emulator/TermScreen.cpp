/*
 * Applies glyphs, erases and scrolls to the buffer on show, the main or the alternate one, and
 * merges the touched area into the shared TermDamage. ScrollRect picks the way to move cells:
 * whole rows change places through ScrollRows, narrower areas are copied by MoveCells, and what is
 * left behind is erased. Rows pushed off the main screen's top go to the scrollback with their
 * visible reversal stored in the cells, and Resize brings them back through RestoreTopRow. Reading
 * goes through CellOfRow, which works out widths and applies screen reversal.
 */
#include "ulvport/core/emulator/TermScreen.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace ulvport {

// MoveCells copies raw bytes, so a member with its own copy logic, such as a std::string, would
// break it.
static_assert(std::is_trivially_copyable_v<ScreenCell>, "cells move with memmove");

TermCell CellOfRow(const ScreenRow& row, int col, bool reverseScreen)
{
    TermCell out;
    if (col < 0 || static_cast<size_t>(col) >= row.size())
        return out;
    const ScreenCell& cell = row[static_cast<size_t>(col)];
    if (cell.ch == ScreenCell::kContinuation) {
        out.width = 0;
    } else {
        out.ch = cell.ch;
        out.combining = cell.ch != 0 ? cell.combining : 0;
        // Width isn't stored: it follows from the next cell's marker, so whoever writes a wide
        // character must also write its continuation.
        const bool wide = static_cast<size_t>(col) + 1 < row.size() &&
                          row[static_cast<size_t>(col) + 1].ch == ScreenCell::kContinuation;
        out.width = wide ? 2 : 1;
    }
    const CellPen& pen = cell.pen;
    out.attrs.bold = pen.Has(CellPen::Bold);
    out.attrs.underline = pen.Has(CellPen::Underline);
    out.attrs.italic = pen.Has(CellPen::Italic);
    out.attrs.blink = pen.Has(CellPen::Blink);
    // Two reversals cancel out: a reversed cell on a reversed screen reads as normal.
    out.attrs.reverse = pen.Has(CellPen::Reverse) != reverseScreen;
    out.attrs.strike = pen.Has(CellPen::Strike);
    out.fg = pen.fg;
    out.bg = pen.bg;
    return out;
}

TermScreen::TermScreen(int rows, int cols, Scrollback& scrollback, TermDamage& damage)
    : m_scrollback(scrollback), m_damage(damage), m_rows(rows), m_cols(cols)
{
    Reshape(m_primary, rows, cols);
    Reshape(m_alt, rows, cols);
}

// An erased cell keeps the pen, as a terminal shows it, but no protection.
ScreenCell TermScreen::ErasedCell() const
{
    ScreenCell cell;
    cell.pen = m_pen;
    cell.pen.Set(CellPen::Protected, false);
    return cell;
}

void TermScreen::PutGlyph(int row, int col, const uint32_t* chars, int width, bool protectedCell)
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return;
    ScreenRow& cells = (*m_buffer)[static_cast<size_t>(row)];
    ScreenCell& cell = cells[static_cast<size_t>(col)];
    cell.ch = chars[0];
    // An empty glyph blanks the character but leaves the old pen and combining mark. The list is
    // 0-terminated, so chars[1] may be read only when chars[0] isn't 0.
    if (chars[0] != 0) {
        cell.combining = chars[1];
        cell.pen = m_pen;
    }
    cell.pen.Set(CellPen::Protected, protectedCell);
    // A width below 1 still covers one cell, and the right edge cuts a wide glyph: at column 79 of
    // 80 with width 2, end is 80 and no continuation is written.
    const int end = std::min(m_cols, col + std::max(width, 1));
    for (int c = col + 1; c < end; ++c)
        cells[static_cast<size_t>(c)].ch = ScreenCell::kContinuation;
    Damage({row, row + 1, col, end});
}

void TermScreen::EraseCells(const TermRect& rect, bool selective)
{
    // The blank is built once from the current pen, so set the pen before erasing.
    const ScreenCell blank = ErasedCell();
    const int endRow = std::min(rect.endRow, m_rows);
    const int startCol = std::max(rect.startCol, 0);
    const int endCol = std::min(rect.endCol, m_cols);
    for (int row = std::max(rect.startRow, 0); row < endRow; ++row) {
        ScreenRow& cells = (*m_buffer)[static_cast<size_t>(row)];
        for (int col = startCol; col < endCol; ++col) {
            ScreenCell& cell = cells[static_cast<size_t>(col)];
            if (!selective || !cell.pen.Has(CellPen::Protected))
                cell = blank;
        }
    }
}

void TermScreen::Erase(const TermRect& rect, bool selective)
{
    EraseCells(rect, selective);
    Damage(rect);
}

void TermScreen::PushToScrollback(ScreenRow& row)
{
    ++m_damage.linesScrolledOff;
    // Scrollback rows are read without the screen's reversal, so it is folded into each cell here;
    // otherwise these lines would change look once they scrolled off.
    if (m_reverseScreen) {
        for (ScreenCell& cell : row)
            cell.pen.Set(CellPen::Reverse, !cell.pen.Has(CellPen::Reverse));
    }
    // The row now holds recycled storage of unknown width and content, or nothing. The caller must
    // erase it before it is shown, as ScrollRows does.
    row = m_scrollback.Push(std::move(row));
}

// Whole rows move: the row objects themselves change places, and the rows
// that leave come back erased at the other end. Rows leaving the top of the
// main screen go into the scrollback instead.
void TermScreen::ScrollRows(int startRow, int endRow, int downward)
{
    // ScrollRect guarantees that downward is not 0 and smaller than the number of rows, which
    // keeps the iterators below within the range.
    Buffer& rows = *m_buffer;
    const auto first = rows.begin() + startRow;
    const auto last = rows.begin() + endRow;
    if (downward > 0) {
        // Only a region that begins at the top row feeds the scrollback; the lines go in from top
        // to bottom, so the oldest stays first.
        if (startRow == 0 && m_buffer == &m_primary) {
            for (int row = 0; row < downward; ++row)
                PushToScrollback(rows[static_cast<size_t>(row)]);
        }
        // With rows 0 to 4 and downward 2 the order becomes 2, 3, 4, 0, 1, and the last two are
        // then erased to full width.
        std::rotate(first, first + downward, last);
        for (auto row = last - downward; row != last; ++row)
            EraseRow(*row);
    } else {
        // Here downward is negative: with -1 the bottom row comes round to the top and is erased
        // there.
        std::rotate(first, last + downward, last);
        for (auto row = first; row != first - downward; ++row)
            EraseRow(*row);
    }
}

void TermScreen::MoveCells(const TermRect& dest, const TermRect& src)
{
    const int height = dest.endRow - dest.startRow;
    const size_t count = static_cast<size_t>(dest.endCol - dest.startCol);
    // Source and destination rows may overlap, so copying starts at the end the contents move
    // towards; the other order would overwrite rows not yet read. Overlap within one row is left
    // to memmove.
    const bool upwards = dest.startRow < src.startRow;
    for (int i = 0; i < height; ++i) {
        const int offset = upwards ? i : height - 1 - i;
        ScreenRow& to = (*m_buffer)[static_cast<size_t>(dest.startRow + offset)];
        const ScreenRow& from = (*m_buffer)[static_cast<size_t>(src.startRow + offset)];
        std::memmove(to.data() + dest.startCol, from.data() + src.startCol, count * sizeof(ScreenCell));
    }
}

void TermScreen::ScrollRect(const TermRect& area, int downward, int rightward)
{
    // Clamping first lets everything below index rows and columns without further checks.
    const TermRect rect{std::max(area.startRow, 0), std::min(area.endRow, m_rows), std::max(area.startCol, 0),
                        std::min(area.endCol, m_cols)};
    if (rect.IsEmpty() || (downward == 0 && rightward == 0))
        return;
    Damage(rect);
    const int height = rect.endRow - rect.startRow;
    const int width = rect.endCol - rect.startCol;
    if (std::abs(downward) >= height || std::abs(rightward) >= width) {
        EraseCells(rect, false);  // everything leaves; nothing goes to the scrollback
        return;
    }
    if (rightward == 0 && rect.startCol == 0 && rect.endCol == m_cols) {
        ScrollRows(rect.startRow, rect.endRow, downward);
        return;
    }
    // Source and destination shrink from opposite ends to the same size. For rows 5 to 15 (end
    // excluded) and downward 3, the source is 8 to 15 and the destination 5 to 12.
    TermRect dest = rect;
    TermRect src = rect;
    if (rightward >= 0) {
        dest.endCol -= rightward;
        src.startCol += rightward;
    } else {
        dest.startCol -= rightward;
        src.endCol += rightward;
    }
    if (downward >= 0) {
        dest.endRow -= downward;
        src.startRow += downward;
    } else {
        dest.startRow -= downward;
        src.endRow += downward;
    }
    MoveCells(dest, src);
    // In the same example rows 12 to 15 are erased; with downward -3 it would be rows 5 to 8.
    TermRect vacated = rect;  // what the move left behind
    if (downward > 0)
        vacated.startRow = rect.endRow - downward;
    else if (downward < 0)
        vacated.endRow = rect.startRow - downward;
    if (rightward > 0)
        vacated.startCol = rect.endCol - rightward;
    else if (rightward < 0)
        vacated.endCol = rect.startCol - rightward;
    EraseCells(vacated, false);
}

void TermScreen::LineWidthChanged(int row, bool doubleWidth)
{
    if (row < 0 || row >= m_rows)
        return;
    Damage({row, row + 1, 0, m_cols});
    if (doubleWidth)
        EraseCells({row, row + 1, m_cols / 2, m_cols}, false);
}

void TermScreen::ShowAltBuffer(bool alt)
{
    // Neither buffer is cleared or copied; each keeps its contents while the other is shown.
    m_buffer = alt ? &m_alt : &m_primary;
    Damage(Whole());
}

void TermScreen::SetReverseScreen(bool on)
{
    // Stored cells stay untouched, since CellAt applies the flag on reading.
    m_reverseScreen = on;
    Damage(Whole());
}

bool TermScreen::RowIsBlank(int row) const
{
    const ScreenRow& cells = (*m_buffer)[static_cast<size_t>(row)];
    // Only characters count: an erased cell with a coloured background is blank, a printed space
    // is not.
    return std::all_of(cells.begin(), cells.end(), [](const ScreenCell& cell) { return cell.ch == 0; });
}

void TermScreen::Reshape(Buffer& buffer, int rows, int cols) const
{
    // Surviving cells keep their contents; only added ones take the current pen. Shrinking cuts
    // rows at the bottom and cells at the right.
    ScreenCell fresh;
    fresh.pen = m_pen;
    buffer.resize(static_cast<size_t>(rows));
    for (ScreenRow& row : buffer)
        row.resize(static_cast<size_t>(cols), fresh);
}

// A line back from the scrollback into the (erased) top row. It may come back
// narrower than it went: a wide character that no longer fits, or a
// continuation without its character, is blank.
void TermScreen::RestoreTopRow(const ScreenRow& line)
{
    ScreenRow& top = (*m_buffer)[0];
    bool afterWide = false;
    for (int col = 0; col < m_cols; ++col) {
        TermCell cell = CellOfRow(line, col);
        if ((cell.width == 2 && col + 1 >= m_cols) || (cell.width == 0 && !afterWide))
            cell = TermCell{};
        afterWide = cell.width == 2;
        if (cell.width == 0)
            continue;  // the continuation of the character before, already marked
        ScreenCell& to = top[static_cast<size_t>(col)];
        to.ch = cell.ch;
        to.combining = cell.combining;
        // CellAt will apply the screen's reversal again, so the stored flag is the wanted look
        // combined with the current mode. Protection isn't restored.
        to.pen.flags = static_cast<uint8_t>((cell.attrs.bold ? CellPen::Bold : 0) |
                                            (cell.attrs.underline ? CellPen::Underline : 0) |
                                            (cell.attrs.italic ? CellPen::Italic : 0) |
                                            (cell.attrs.blink ? CellPen::Blink : 0) |
                                            (cell.attrs.reverse != m_reverseScreen ? CellPen::Reverse : 0) |
                                            (cell.attrs.strike ? CellPen::Strike : 0));
        to.pen.fg = cell.fg;
        to.pen.bg = cell.bg;
        // Column col + 1 exists, because a wide character in the last column was blanked above.
        if (cell.width == 2)
            top[static_cast<size_t>(col) + 1].ch = ScreenCell::kContinuation;
    }
}

int TermScreen::Resize(int rows, int cols, int cursorRow)
{
    int delta = 0;
    const bool alt = AltBufferShown();
    const int oldRows = m_rows;
    const int oldCols = m_cols;
    if (!alt && rows < oldRows) {
        // Rows taken away below the cursor's text go; above it, the screen
        // scrolls into the scrollback.
        int row = oldRows - 1;
        // Going from 24 rows to 20 with the cursor on row 21 and blanks below it, the search stops
        // at 21. Rows 0 to 21 must be kept, so the screen scrolls by 2 and delta is -2.
        while (row >= rows && RowIsBlank(row) && row != cursorRow)
            --row;
        const int firstBlank = row + 1;
        if (firstBlank > rows) {
            ScrollRect(Whole(), firstBlank - rows, 0);
            delta -= firstBlank - rows;
        }
    }
    // The scroll above has to come first, as Reshape simply cuts the bottom rows. Both buffers are
    // resized, so switching later finds matching sizes.
    Reshape(m_primary, rows, cols);
    Reshape(m_alt, rows, cols);
    m_rows = rows;
    m_cols = cols;
    if (cols > oldCols)
        Damage({0, oldRows, oldCols, cols});
    if (rows > oldRows) {
        // Each pass moves the screen down one row and fills the top with the newest line. Growing
        // by 6 with 4 lines stored gives a delta of 4 and leaves 2 added rows at the bottom.
        for (int missing = rows - oldRows; !alt && missing > 0; --missing) {
            ScreenRow line;
            if (!m_scrollback.PopNewest(line))
                break;
            m_damage.scrollbackCleared = true;
            ScrollRect(Whole(), -1, 0);
            RestoreTopRow(line);
            ++delta;
        }
        Damage({oldRows, rows, 0, cols});
    }
    return delta;
}

TermCell TermScreen::CellAt(int row, int col) const
{
    if (row < 0 || row >= m_rows || col < 0 || col >= m_cols)
        return {};
    return CellOfRow((*m_buffer)[static_cast<size_t>(row)], col, m_reverseScreen);
}

}  // namespace ulvport
