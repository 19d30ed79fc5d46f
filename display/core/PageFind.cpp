// Find in page: the page text flattened into characters that remember their
// places, then a Knuth-Morris-Pratt pass for every match.
#include "display/core/PageFind.h"

#include <algorithm>
#include <vector>

#include "display/core/DisplayText.h"

namespace {

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == 0xA0; }

// The character at `pos` of bytes in `encoding`; Windows-1252 bytes above
// 0x7F stand for the Latin-1 character of the same value.
char32_t CharAt(std::string_view bytes, std::size_t pos, std::size_t length, TextEncoding encoding)
{
    const auto b0 = static_cast<unsigned char>(bytes[pos]);
    if (encoding == TextEncoding::Windows1252 || length == 1) return b0;
    char32_t c = b0 & (0xFF >> (length + 1));
    for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(bytes[pos + i]) & 0x3F);
    return c;
}

struct FlatText {
    std::vector<char32_t> chars;
    std::vector<TextPoint> begins, ends;  // the place of each character

    void Push(char32_t c, TextPoint begin, TextPoint end)
    {
        if (IsBlank(c)) {
            if (!chars.empty() && chars.back() == ' ') {
                ends.back() = end;
                return;
            }
            c = ' ';
        }
        chars.push_back(c);
        begins.push_back(begin);
        ends.push_back(end);
    }
};

FlatText Flatten(const PlacedText& text, bool matchCase)
{
    FlatText flat;
    const auto& pieces = text.Pieces();
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const TextPiece& piece = pieces[i];
        if (i > 0 && piece.lineTop != pieces[i - 1].lineTop)
            flat.Push(' ', {i - 1, pieces[i - 1].bytes.size()}, {i, 0});
        const std::string_view bytes = piece.bytes;
        for (std::size_t pos = 0; pos < bytes.size();) {
            const std::size_t length = CharLength(bytes, pos, piece.encoding);
            const char32_t c = CharAt(bytes, pos, length, piece.encoding);
            flat.Push(matchCase ? c : FoldCase(c), {i, pos}, {i, pos + length});
            pos += length;
        }
    }
    return flat;
}

std::vector<char32_t> NeedleChars(std::string_view needle, bool matchCase)
{
    const TextEncoding encoding = EncodingOf(needle);
    std::vector<char32_t> out;
    for (std::size_t pos = 0; pos < needle.size();) {
        const std::size_t length = CharLength(needle, pos, encoding);
        char32_t c = CharAt(needle, pos, length, encoding);
        pos += length;
        if (IsBlank(c)) {
            if (!out.empty() && out.back() == ' ') continue;
            c = ' ';
        }
        out.push_back(matchCase ? c : FoldCase(c));
    }
    return out;
}

// Where every match of `needle` starts in `hay`, in one linear pass.
std::vector<std::size_t> MatchStarts(const std::vector<char32_t>& hay, const std::vector<char32_t>& needle)
{
    std::vector<std::size_t> starts;
    const std::size_t m = needle.size();
    if (m == 0 || hay.size() < m) return starts;
    std::vector<std::size_t> border(m, 0);
    for (std::size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && needle[i] != needle[k]) k = border[k - 1];
        if (needle[i] == needle[k]) ++k;
        border[i] = k;
    }
    for (std::size_t i = 0, k = 0; i < hay.size(); ++i) {
        while (k > 0 && hay[i] != needle[k]) k = border[k - 1];
        if (hay[i] == needle[k]) ++k;
        if (k == m) {
            starts.push_back(i + 1 - m);
            k = border[k - 1];
        }
    }
    return starts;
}

} // namespace

char32_t FoldCase(char32_t c)
{
    if (c >= 'A' && c <= 'Z') return c + ('a' - 'A');
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    return c;
}

std::optional<TextRange> FindInPage(const PlacedText& text, std::string_view needle, FindDirection direction,
                                    bool matchCase, std::optional<TextRange> current)
{
    const FlatText flat = Flatten(text, matchCase);
    const std::vector<char32_t> wanted = NeedleChars(needle, matchCase);
    const std::vector<std::size_t> starts = MatchStarts(flat.chars, wanted);
    if (starts.empty()) return std::nullopt;
    const auto rangeOf = [&](std::size_t start) {
        return TextRange{flat.begins[start], flat.ends[start + wanted.size() - 1]};
    };
    if (!current) return rangeOf(direction == FindDirection::Forward ? starts.front() : starts.back());
    // The flat character where the current match begins.
    const auto from = static_cast<std::size_t>(
        std::lower_bound(flat.begins.begin(), flat.begins.end(), current->begin) - flat.begins.begin());
    if (direction == FindDirection::Forward) {
        const auto next = std::upper_bound(starts.begin(), starts.end(), from);
        return rangeOf(next == starts.end() ? starts.front() : *next);
    }
    const auto next = std::lower_bound(starts.begin(), starts.end(), from);
    return rangeOf(next == starts.begin() ? starts.back() : *(next - 1));
}
