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

void LayoutPass::RecordText(int x, std::int32_t y, std::string_view bytes, int width)
{
    if (!m_recordText || bytes.empty()) return;
    TextSource& source = m_textSource;
    std::vector<OffsetMark>& marks = m_textMarks;
    marks.clear();
    bool own = true;
    std::uint32_t end = 0;
    if (IsPartOf(bytes, source.own)) {
        const auto begin = static_cast<std::uint32_t>(bytes.data() - source.own.data());
        marks.push_back({0, begin});
        end = begin + static_cast<std::uint32_t>(bytes.size());
    } else if (source.offsets != nullptr && IsPartOf(bytes, source.normalised)) {
        // A mark wherever the normalised text left bytes out.
        const std::uint32_t* offsets = source.offsets->data() + (bytes.data() - source.normalised.data());
        for (std::uint32_t i = 0; i <= bytes.size(); ++i)
            if (i == 0 || offsets[i] != offsets[i - 1] + 1) marks.push_back({i, offsets[i]});
        end = offsets[bytes.size()];
    } else {
        own = false;
        marks.push_back({0, source.cursor});
        end = source.cursor;
    }
    source.cursor = end;

    // Until the pass selects a font itself, the device has the normal font OnDraw chose.
    static const LogFont kNoFont{};
    const LogFont& font = m_selectedFont != nullptr ? *m_selectedFont
                          : m_v.m_curFont != nullptr ? m_v.m_curFont->Record()
                                                     : kNoFont;
    TextPiece& piece = m_v.m_placedText.Add(bytes, font, marks);
    piece.element = source.element;
    piece.ownText = own;
    piece.encoding = m_runEncoding;
    piece.colour = m_textColour;
    piece.x = static_cast<std::int32_t>(std::int64_t{x} + m_v.m_hScrollPos);
    piece.y = static_cast<std::int32_t>(std::int64_t{y} + m_v.m_vScrollPos);
    piece.lineTop = static_cast<std::int32_t>(std::int64_t{m_lineTop} + m_v.m_vScrollPos);
    piece.height = m_dc.GetTextMetrics().height;
    piece.width = width;
}

void LayoutPass::FinishPlacedText()
{
    if (!m_recordText) return;
    for (TextPiece& piece : m_v.m_placedText.Pieces())
        piece.x += m_memory.LineShift(piece.lineTop);
}
