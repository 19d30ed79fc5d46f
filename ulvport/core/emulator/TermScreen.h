// The emulator's screen: rows of cells, kept from what libvterm's state layer
// reports (glyphs put, rectangles scrolled and erased, the pen). Two buffers,
// the main screen and the alternate one. Rows that scroll off the top of the
// main screen go into the scrollback as they are; rows come back from it when
// the screen grows. Everything it changes is merged into a TermDamage.
#pragma once

#include "ulvport/core/emulator/ScreenCell.h"
#include "ulvport/core/emulator/Scrollback.h"
#include "ulvport/core/emulator/TermTypes.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace ulvport {

class TermScreen {
public:
    TermScreen(int rows, int cols, Scrollback& scrollback, TermDamage& damage);

    int Rows() const { return m_rows; }
    int Cols() const { return m_cols; }

    // The pen new glyphs are written with (and whose colours an erase leaves).
    CellPen& Pen() { return m_pen; }

    // chars: the character and its combining marks, 0-terminated.
    void PutGlyph(int row, int col, const uint32_t* chars, int width, bool protectedCell);
    // selective: protected cells are kept.
    void Erase(const TermRect& rect, bool selective);
    // The rectangle's contents move up by downward rows (down when negative)
    // and left by rightward columns; what they leave is erased.
    void ScrollRect(const TermRect& rect, int downward, int rightward);
    // A row became double width (its right half is erased) or single again.
    void LineWidthChanged(int row, bool doubleWidth);

    void ShowAltBuffer(bool alt);
    bool AltBufferShown() const { return m_buffer == &m_alt; }
    // DECSCNM: every cell shown reversed.
    void SetReverseScreen(bool on);

    // Returns how many rows the cursor (at cursorRow) moves down with the
    // screen's contents (negative: up).
    int Resize(int rows, int cols, int cursorRow);

    TermCell CellAt(int row, int col) const;

private:
    using Buffer = std::vector<ScreenRow>;

    void Damage(const TermRect& rect)
    {
        if (rect.IsEmpty())
            return;
        TermRect& merged = m_damage.rect;
        if (merged.IsEmpty()) {
            merged = rect;
            return;
        }
        merged.startRow = std::min(merged.startRow, rect.startRow);
        merged.endRow = std::max(merged.endRow, rect.endRow);
        merged.startCol = std::min(merged.startCol, rect.startCol);
        merged.endCol = std::max(merged.endCol, rect.endCol);
    }
    TermRect Whole() const { return {0, m_rows, 0, m_cols}; }
    ScreenCell ErasedCell() const;
    void EraseCells(const TermRect& rect, bool selective);
    void EraseRow(ScreenRow& row) const { row.assign(static_cast<size_t>(m_cols), ErasedCell()); }
    void ScrollRows(int startRow, int endRow, int downward);
    void MoveCells(const TermRect& dest, const TermRect& src);
    void PushToScrollback(ScreenRow& row);
    void RestoreTopRow(const ScreenRow& line);
    bool RowIsBlank(int row) const;
    void Reshape(Buffer& buffer, int rows, int cols) const;

    Scrollback& m_scrollback;
    TermDamage& m_damage;
    int m_rows;
    int m_cols;
    Buffer m_primary;
    Buffer m_alt;
    Buffer* m_buffer = &m_primary;
    CellPen m_pen;
    bool m_reverseScreen = false;
};

}  // namespace ulvport
