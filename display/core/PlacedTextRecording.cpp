// The page text of a screen re-layout: each piece placed, with the offsets
// of its bytes in the element's own text. A centred or right-aligned line is
// moved once it is full, so its pieces take the line's move at the end.
#include <functional>

#include "display/core/LayoutPass.h"

namespace {

// Whether `part` lies inside `whole` (the same bytes, not a copy).
bool IsPartOf(std::string_view part, std::string_view whole)
{
    if (whole.empty() || part.empty()) return false;
    const std::less_equal<const char*> le;
    return le(whole.data(), part.data()) && le(part.data() + part.size(), whole.data() + whole.size());
}

} // namespace

void LayoutPass::RecordText(int x, std::int32_t y, std::string_view bytes)
{
    if (!m_recordText || bytes.empty()) return;
    TextSource& source = m_textSource;
    TextPiece piece;
    piece.element = source.element;
    piece.bytes.assign(bytes);
    piece.encoding = m_runEncoding;
    // Until the pass selects a font itself, the device has the normal font OnDraw chose.
    if (m_selectedFont != nullptr) piece.font = *m_selectedFont;
    else if (m_v.m_curFont != nullptr) piece.font = m_v.m_curFont->Record();
    piece.colour = m_textColour;
    piece.x = static_cast<std::int32_t>(std::int64_t{x} + m_v.m_hScrollPos);
    piece.y = static_cast<std::int32_t>(std::int64_t{y} + m_v.m_vScrollPos);
    piece.lineTop = static_cast<std::int32_t>(std::int64_t{m_lineTop} + m_v.m_vScrollPos);
    piece.height = m_dc.GetTextMetrics().height;
    piece.width = Extent(bytes);
    piece.sourceOffsets.reserve(bytes.size() + 1);
    piece.ownText = true;
    if (IsPartOf(bytes, source.own)) {
        const auto begin = static_cast<std::uint32_t>(bytes.data() - source.own.data());
        for (std::uint32_t i = 0; i <= bytes.size(); ++i) piece.sourceOffsets.push_back(begin + i);
    } else if (source.offsets != nullptr && IsPartOf(bytes, source.normalised)) {
        const auto begin = static_cast<std::size_t>(bytes.data() - source.normalised.data());
        for (std::size_t i = 0; i <= bytes.size(); ++i) piece.sourceOffsets.push_back((*source.offsets)[begin + i]);
    } else {
        piece.ownText = false;
        piece.sourceOffsets.assign(bytes.size() + 1, source.cursor);
    }
    source.cursor = piece.sourceOffsets.back();
    m_v.m_placedText.Add(std::move(piece));
}

void LayoutPass::FinishPlacedText()
{
    if (!m_recordText) return;
    for (TextPiece& piece : m_v.m_placedText.Pieces())
        piece.x += m_memory.LineShift(piece.lineTop);
}
