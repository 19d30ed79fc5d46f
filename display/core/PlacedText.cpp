// Places in the laid-out page text: from a point on the page, around a word,
// and to and from the page model.
#include "display/core/PlacedText.h"

#include <algorithm>

#include "display/core/DisplayText.h"

namespace {

enum class CharClass { Blank, Punctuation, Word };

CharClass ClassOf(unsigned char c)
{
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return CharClass::Blank;
    if (c < 0x80 && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'))
        return CharClass::Punctuation;
    return CharClass::Word;  // letters, digits, and every byte of a character beyond ASCII
}

} // namespace

std::uint32_t TextPiece::SourceOffset(std::size_t byte) const
{
    if (markCount == 0) return 0;
    if (!ownText) return marks[0].offset;
    const auto at = static_cast<std::uint32_t>(std::min(byte, bytes.size()));
    const OffsetMark* after = std::upper_bound(marks, marks + markCount, at,
                                               [](std::uint32_t b, const OffsetMark& mark) { return b < mark.byte; });
    const OffsetMark& mark = after == marks ? marks[0] : after[-1];
    return mark.offset + (at - mark.byte);
}

void PlacedText::Clear()
{
    m_pieces.clear();
    m_bytes.Clear();
    m_marks.Clear();
    m_fonts.clear();
}

TextPiece& PlacedText::Add(std::string_view bytes, const LogFont& font, const std::vector<OffsetMark>& marks)
{
    TextPiece& piece = m_pieces.emplace_back();
    piece.bytes = std::string_view(m_bytes.Append(bytes.data(), bytes.size()), bytes.size());
    // A page uses a handful of fonts, and mostly the one before again.
    auto known = std::find(m_fonts.rbegin(), m_fonts.rend(), font);
    piece.font = known != m_fonts.rend() ? &*known : &m_fonts.emplace_back(font);
    piece.marks = m_marks.Append(marks.data(), marks.size());
    piece.markCount = static_cast<std::uint32_t>(marks.size());
    return piece;
}

TextPoint PlacedText::End() const
{
    if (m_pieces.empty()) return {};
    return {m_pieces.size() - 1, m_pieces.back().bytes.size()};
}

std::size_t PlacedText::ByteAtX(const TextPiece& piece, std::int32_t x, DrawDevice& measure, Snap snap) const
{
    measure.SelectFont(*piece.font);
    const std::string_view bytes = piece.bytes;
    int before = 0;
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t next = pos + CharLength(bytes, pos, piece.encoding);
        const int after = measure.GetTextExtent(DeviceText{bytes.substr(0, next), piece.encoding});
        // The nearer edge of the character under the point, or its start.
        const int edge = snap == Snap::Under ? after : (before + after) / 2;
        if (x < piece.x + edge) return pos;
        before = after;
        pos = next;
    }
    return bytes.size();
}

TextPoint PlacedText::PointAt(std::int32_t x, std::int32_t y, DrawDevice& measure, Snap snap) const
{
    std::size_t first = 0;
    while (first < m_pieces.size()) {
        std::size_t last = first;
        std::int32_t bottom = m_pieces[first].y + m_pieces[first].height;
        while (last + 1 < m_pieces.size() && m_pieces[last + 1].lineTop == m_pieces[first].lineTop) {
            ++last;
            bottom = std::max(bottom, m_pieces[last].y + m_pieces[last].height);
        }
        if (y < m_pieces[first].lineTop) return {first, 0};
        if (y < bottom) {
            for (std::size_t i = first; i <= last; ++i) {
                const TextPiece& piece = m_pieces[i];
                if (x < piece.x) return i > first && snap == Snap::Nearest ? TextPoint{i - 1, m_pieces[i - 1].bytes.size()} : TextPoint{i, 0};
                if (x < piece.x + piece.width) {
                    const std::size_t byte = ByteAtX(piece, x, measure, snap);
                    // Between two pieces the place is the end of the first.
                    if (byte == 0 && i > first && snap == Snap::Nearest) return {i - 1, m_pieces[i - 1].bytes.size()};
                    return {i, byte};
                }
            }
            return {last, m_pieces[last].bytes.size()};
        }
        first = last + 1;
    }
    return End();
}

TextRange PlacedText::WordAt(TextPoint point) const
{
    if (point.piece >= m_pieces.size()) return {point, point};
    const TextPiece& piece = m_pieces[point.piece];
    const std::string_view bytes = piece.bytes;
    if (bytes.empty()) return {point, point};
    // The character under a point at the end of a piece is its last one.
    std::size_t at = std::min(point.byte, bytes.size() - 1);
    while (at > 0 && (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80 && piece.encoding == TextEncoding::Utf8)
        --at;
    const CharClass kind = ClassOf(static_cast<unsigned char>(bytes[at]));
    std::size_t begin = at;
    std::size_t end = at + 1;
    if (kind == CharClass::Punctuation) return {{point.piece, begin}, {point.piece, end}};
    while (begin > 0 && ClassOf(static_cast<unsigned char>(bytes[begin - 1])) == kind) --begin;
    while (end < bytes.size() && ClassOf(static_cast<unsigned char>(bytes[end])) == kind) ++end;
    return {{point.piece, begin}, {point.piece, end}};
}

SourcePoint PlacedText::SourceOf(TextPoint point) const
{
    if (point.piece >= m_pieces.size()) return {};
    const TextPiece& piece = m_pieces[point.piece];
    return {piece.element, piece.SourceOffset(point.byte)};
}

std::optional<TextPoint> PlacedText::Locate(const SourcePoint& source) const
{
    if (std::optional<TextPoint> own = LocateIn(source, true)) return own;
    return LocateIn(source, false);
}

std::optional<TextPoint> PlacedText::LocateIn(const SourcePoint& source, bool ownTextOnly) const
{
    std::optional<TextPoint> last;
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        const TextPiece& piece = m_pieces[i];
        if (ownTextOnly && !piece.ownText) continue;
        if (piece.element != source.element) {
            if (last) return last;
            continue;
        }
        for (std::size_t b = 0; b <= piece.bytes.size(); ++b)
            if (piece.SourceOffset(b) >= source.offset) return TextPoint{i, b};
        last = TextPoint{i, piece.bytes.size()};
    }
    return last;
}

std::pair<std::size_t, std::size_t> PlacedText::PartInRange(std::size_t index, const TextRange& range) const
{
    const std::size_t size = m_pieces[index].bytes.size();
    if (index < range.begin.piece || index > range.end.piece) return {0, 0};
    const std::size_t from = index == range.begin.piece ? std::min(range.begin.byte, size) : 0;
    const std::size_t to = index == range.end.piece ? std::min(range.end.byte, size) : size;
    return {from, std::max(from, to)};
}
