// The tags of today's pages that are not tables: blocks that start and end
// a line (div, section, nav ...), the indented blockquote, centring and the
// align attribute, underline and strike-out, and font colours.
#include <algorithm>

#include "display/core/LayoutMath.h"
#include "display/core/LayoutPass.h"

namespace {

constexpr int kQuoteIndent = 40;  // screen pixels

Rgb RgbOf(std::uint32_t colour)
{
    return Rgb{static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
               static_cast<std::uint8_t>(colour)};
}

void Count(std::int16_t& depth, bool start)
{
    if (start) depth = static_cast<std::int16_t>(std::min(depth + 1, 0x7FFF));
    else if (depth > 0) --depth;
}

} // namespace

bool LayoutPass::TagOfToday(const HtmlElement& e)
{
    const bool start = e.isStart != 0;
    switch (e.role) {
    case ROLE_BLOCK: Block(e, start); return true;
    case ROLE_TABLE: Table(e, start); return true;
    case ROLE_TABLE_ROW: TableRow(); return true;
    case ROLE_TABLE_CELL: case ROLE_TABLE_HEADER: TableCell(e, start); return true;
    case ROLE_TABLE_CAPTION: TableCaption(e, start); return true;
    case ROLE_UNDERLINE: Count(m_local.underline, start); return true;
    case ROLE_STRIKE_OUT: Count(m_local.strikeOut, start); return true;
    default: return false;
    }
}

void LayoutPass::BlockBreak()
{
    if (m_v.m_penX != LineStart()) NewLine(1);
}

void LayoutPass::Block(const HtmlElement& e, bool start)
{
    BlockBreak();
    m_local.paragraphAlign = LINE_ALIGN_NONE;
    if (start) m_local.blockAligns.Push(e.align);
    else m_local.blockAligns.Pop();
}

void LayoutPass::Center(bool start)
{
    BlockBreak();
    m_local.paragraphAlign = LINE_ALIGN_NONE;
    if (start) m_local.blockAligns.Push(LINE_ALIGN_CENTER);
    else m_local.blockAligns.Pop();
}

void LayoutPass::Blockquote(bool start)
{
    const int step = DeviceX(kQuoteIndent);
    if (!start) m_local.indent = m_local.indent > step ? static_cast<std::int16_t>(m_local.indent - step) : std::int16_t{0};
    NewLine(2);
    if (start) {
        m_local.indent = Wrap16(std::int64_t{m_local.indent} + step);
        m_v.m_penX = LineStart();
    }
}

void LayoutPass::ParagraphAlign(const HtmlElement& e, bool start)
{
    m_local.paragraphAlign = start ? e.align : LINE_ALIGN_NONE;
}

LineAlign LayoutPass::AlignNow() const
{
    if (m_local.headingAlign != LINE_ALIGN_NONE) return m_local.headingAlign;
    if (m_local.paragraphAlign != LINE_ALIGN_NONE) return m_local.paragraphAlign;
    const auto& aligns = m_local.blockAligns;
    for (int i = aligns.depth - 1; i >= 0; --i)
        if (aligns.items[static_cast<std::size_t>(i)] != LINE_ALIGN_NONE) return aligns.items[static_cast<std::size_t>(i)];
    return LINE_ALIGN_LEFT;
}

void LayoutPass::FontColour(const HtmlElement& e, bool start)
{
    if (start) m_local.fontColours.Push(m_doc.FontColour(e.fontColour));
    else m_local.fontColours.Pop();
    SetTextColour(TextColourNow());
}

Rgb LayoutPass::TextColourNow() const
{
    if (m_v.m_inLink) return kLinkBlue;
    const auto& colours = m_local.fontColours;
    for (int i = colours.depth - 1; i >= 0; --i) {
        const std::uint32_t colour = colours.items[static_cast<std::size_t>(i)];
        if (colour & kHasColour) return RgbOf(colour);
    }
    return kBlack;
}
