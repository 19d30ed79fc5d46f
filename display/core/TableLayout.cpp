// Tables: every row is a line (or more, when a cell wraps), and the cells
// stand in columns measured over the whole table on the re-layout pass: a
// column is as wide as its widest cell, and a table wider than the page
// shares the page among its columns. A cell's text wraps within its column;
// a cell that wrapped puts the next one on its last line. Header cells are
// bold; the caption is a centred line of its own. Tables nested deeper than
// the open-table stack are laid out as one column of lines.
#include <algorithm>
#include <numeric>

#include "display/core/LayoutMath.h"
#include "display/core/LayoutPass.h"
#include "display/core/PagePicture.h"
#include "display/core/DisplayText.h"

namespace {

constexpr int kMargin = 12;
constexpr std::size_t kMaxColumns = 64;

bool IsCell(const HtmlElement& e) { return e.role == ROLE_TABLE_CELL || e.role == ROLE_TABLE_HEADER; }

// Ends the cell being measured: its widest line so far.
void CloseLine(std::vector<int>& widths, int cell, int& line)
{
    if (cell >= 0 && static_cast<std::size_t>(cell) < widths.size())
        widths[static_cast<std::size_t>(cell)] = std::max(widths[static_cast<std::size_t>(cell)], line);
    line = 0;
}

bool BreaksLine(const HtmlElement& e)
{
    switch (e.type) {
    case ELEM_BR: case ELEM_P: case ELEM_LI: case ELEM_DT: case ELEM_DD: case ELEM_H1: case ELEM_H2:
    case ELEM_H3: case ELEM_H4: case ELEM_H5: case ELEM_H6: case ELEM_HR:
        return true;
    default:
        return e.role == ROLE_BLOCK;
    }
}

// Columns as wide as their widest cell plus the gap; when they do not fit,
// those narrower than an equal share keep their width and the others share
// what is left.
std::vector<int> FitColumns(std::vector<int> widths, int gap, int room)
{
    for (int& w : widths) w += gap;
    const long total = std::accumulate(widths.begin(), widths.end(), 0L);
    if (total <= room || widths.empty()) return widths;
    const int share = std::max(1, room / static_cast<int>(widths.size()));
    int narrowTotal = 0, wide = 0;
    for (const int w : widths) {
        if (w <= share) narrowTotal += w;
        else ++wide;
    }
    const int wideWidth = wide > 0 ? std::max(gap + 1, (room - narrowTotal) / wide) : share;
    for (int& w : widths)
        if (w > share) w = wideWidth;
    return widths;
}

} // namespace

void LayoutPass::MeasureTable(const HtmlElement& start, TableColumns& columns)
{
    std::vector<int> widths;
    int cell = -1, line = 0, depth = 0;
    const int space = Extent(" ");
    for (const HtmlElement* e = start.next; e != nullptr; e = e->next) {
        if (e->role == ROLE_TABLE) {
            if (e->isStart) ++depth;
            else if (depth-- == 0) break;
            continue;
        }
        if (depth > 0) continue;  // a nested table measures itself
        if (e->role == ROLE_TABLE_ROW && e->isStart) {
            CloseLine(widths, cell, line);
            cell = -1;
        } else if (IsCell(*e) && e->isStart) {
            CloseLine(widths, cell, line);
            if (static_cast<std::size_t>(cell + 1) < kMaxColumns) ++cell;
            if (widths.size() <= static_cast<std::size_t>(cell)) widths.resize(static_cast<std::size_t>(cell) + 1, 0);
        } else if (cell < 0) {
            continue;
        } else if (e->type == ELEM_TEXT) {
            m_runEncoding = EncodingOf(e->text.view());
            line += Extent(e->text.view()) + space;
        } else if (e->type == ELEM_IMG && e->image() != nullptr) {
            const HtmlImage& image = *e->image();
            m_runEncoding = EncodingOf(image.alt.view());
            line += image.bitmap ? DeviceX(SizeOfPicture(*image.bitmap).width) : Extent(image.alt.view());
        } else if (BreaksLine(*e)) {
            CloseLine(widths, cell, line);
        }
    }
    CloseLine(widths, cell, line);
    const int gap = 2 * std::max(1, m_dc.GetTextMetrics().aveCharWidth);
    const int room = m_v.m_layoutRect.right - m_v.m_hScrollPos - kMargin - LineStart();
    const std::vector<int> fitted = FitColumns(std::move(widths), gap, std::max(room, 1));
    columns.starts.clear();
    int x = 0;
    for (const int w : fitted) {
        columns.starts.push_back(Wrap16(x));
        x += w;
    }
    columns.end = Wrap16(x);
}

void LayoutPass::Table(const HtmlElement& e, bool start)
{
    BlockBreak();
    m_local.paragraphAlign = LINE_ALIGN_NONE;
    if (!start) {
        if (m_local.tables.Empty()) return;
        EndTableRow();
        if (!m_local.tables.Full()) m_local.indent = m_local.tables.Top().outerIndent;
        m_local.tables.Pop();
        m_v.m_penX = LineStart();
        return;
    }
    OpenTable table;
    table.outerIndent = m_local.indent;
    if (!m_local.tables.Full() && m_local.tables.depth < 4) {
        if (m_relayout) MeasureTable(e, m_memory.NewTable(&e));
        table.columns = m_memory.Table(&e);
    }
    m_local.tables.Push(table);
}

void LayoutPass::EndTableRow()
{
    m_local.cellRight = 0;
    if (m_local.tables.Empty() || m_local.tables.Full()) return;
    OpenTable& table = m_local.tables.Top();
    table.cell = -1;
    m_local.indent = table.outerIndent;
    BlockBreak();
    m_v.m_penX = LineStart();
}

void LayoutPass::TableRow() { EndTableRow(); }

void LayoutPass::TableCell(const HtmlElement& e, bool start)
{
    if (e.role == ROLE_TABLE_HEADER) m_v.m_bold = start ? 1 : 0;
    if (!start || m_local.tables.Empty() || m_local.tables.Full()) return;
    OpenTable& table = m_local.tables.Top();
    table.cell = static_cast<std::int16_t>(std::min<int>(table.cell + 1, 0x7FFF));
    const TableColumns* columns = table.columns;
    const auto cell = static_cast<std::size_t>(table.cell);
    // Without measured columns (or past them), a cell goes to the next tab stop.
    if (columns == nullptr || cell >= columns->starts.size()) {
        m_local.cellRight = 0;
        if (table.cell > 0) TabStop();
        return;
    }
    const std::int64_t tableLeft = std::int64_t{table.outerIndent} + m_v.m_layoutRect.left + kMargin - m_v.m_hScrollPos;
    const std::int64_t left = tableLeft + columns->starts[cell];
    if (m_v.m_penX > left) NewLine(1);
    m_local.indent = Wrap16(std::int64_t{table.outerIndent} + columns->starts[cell]);
    m_v.m_penX = LineStart();
    const bool last = cell + 1 >= columns->starts.size();
    m_local.cellRight = last ? std::int16_t{0}
                             : Wrap16(tableLeft + columns->starts[cell + 1] - std::max(1, m_dc.GetTextMetrics().aveCharWidth));
}

void LayoutPass::TableCaption(const HtmlElement& e, bool start)
{
    BlockBreak();
    if (start) m_local.blockAligns.Push(e.align != LINE_ALIGN_NONE ? e.align : LINE_ALIGN_CENTER);
    else m_local.blockAligns.Pop();
}
