// Centred and right-aligned lines. A line's place is known only once the
// line is full, and the layout draws as it goes: so a re-layout pass holds
// back the drawing of a line that is not left-aligned, and at the line's end
// draws it moved by what the line leaves free (half of it when centred),
// moves the link boxes and picture places written on the line with it, and
// remembers the move for the line's top. Paint passes, which may start in the
// middle of a line, move what they draw by the remembered amount.
#include <algorithm>
#include <limits>

#include "display/core/LayoutMath.h"
#include "display/core/LayoutPass.h"
#include "display/core/PagePicture.h"

namespace {
constexpr int kMargin = 12;
}

std::int16_t LayoutPass::PaintShift() const
{
    if (m_relayout) return 0;
    return m_memory.LineShift(std::int64_t{m_lineTop} + m_v.m_vScrollPos);
}

bool LayoutPass::HoldsLine()
{
    if (!m_relayout) return false;
    if (m_heldLine.active) return true;
    const LineAlign align = AlignNow();
    if (align != LINE_ALIGN_CENTER && align != LINE_ALIGN_RIGHT) return false;
    m_heldLine.active = true;
    m_heldLine.hasControl = false;
    m_heldLine.align = align;
    m_heldLine.lineTopDoc = std::int64_t{m_lineTop} + m_v.m_vScrollPos;
    m_heldLine.right = m_local.cellRight > 0
                           ? m_local.cellRight
                           : Wrap32(std::int64_t{m_v.m_layoutRect.right} - m_v.m_hScrollPos - kMargin);
    return true;
}

void LayoutPass::ShiftWithLine(std::int32_t& x)
{
    if (!HoldsLine()) {
        x = Wrap32(std::int64_t{x} + PaintShift());
        return;
    }
    // Written again on the same line (a link's start moves to its first text): moved once.
    if (std::find(m_heldLine.xs.begin(), m_heldLine.xs.end(), &x) == m_heldLine.xs.end())
        m_heldLine.xs.push_back(&x);
}

void LayoutPass::DrawPictureAt(CPageDibFile& bitmap, int x, std::int32_t y, int width, int height)
{
    if (HoldsLine()) {
        HeldDraw held;
        held.kind = HeldDraw::Kind::Picture;
        held.x = x;
        held.y = y;
        held.width = width;
        held.height = height;
        held.bitmap = &bitmap;
        m_heldLine.draws.push_back(std::move(held));
        return;
    }
    DrawPicture(bitmap, m_dc, m_v.Palette(), PictureBox{x + PaintShift(), y, width, height}, m_relayout);
}

void LayoutPass::FlushAlignedLine()
{
    if (!m_heldLine.active) return;
    HeldLine line = std::move(m_heldLine);
    m_heldLine = HeldLine{};
    std::int64_t used = std::numeric_limits<std::int64_t>::min();
    for (const HeldDraw& d : line.draws) used = std::max(used, std::int64_t{d.x} + d.width);
    std::int64_t shift = 0;
    if (!line.draws.empty() && !line.hasControl) {
        const std::int64_t room = std::int64_t{line.right} - used;
        shift = std::max<std::int64_t>(0, line.align == LINE_ALIGN_CENTER ? room / 2 : room);
    }
    const auto moved = [shift](std::int64_t x) { return static_cast<int>(Wrap16(x + shift)); };
    for (const HeldDraw& d : line.draws) {
        if (d.kind == HeldDraw::Kind::Picture) {
            DrawPicture(*d.bitmap, m_dc, m_v.Palette(), PictureBox{moved(d.x), d.y, d.width, d.height}, true);
            continue;
        }
        if (d.hasFont) m_dc.SelectFont(d.font);
        m_dc.SetTextColor(d.colour);
        m_dc.TextOut(moved(d.x), d.y, DeviceText{d.bytes, d.encoding});
    }
    if (!line.draws.empty()) {
        if (m_selectedFont != nullptr) m_dc.SelectFont(*m_selectedFont);
        m_dc.SetTextColor(m_textColour);
    }
    for (std::int32_t* x : line.xs) *x = Wrap32(std::int64_t{*x} + shift);
    if (shift != 0) m_memory.SetLineShift(line.lineTopDoc, static_cast<std::int16_t>(shift));
}

void LayoutPass::SetLineTop(std::int32_t y)
{
    FlushAlignedLine();
    m_lineTop = y;
}

void LayoutPass::NoteControlOnLine()
{
    if (HoldsLine()) m_heldLine.hasControl = true;
}
