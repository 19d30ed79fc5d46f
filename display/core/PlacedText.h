#pragma once
// The text of a laid-out page as it stands on the screen: every piece of
// text a screen re-layout pass placed, in reading order, with its place, its
// font and where its bytes come from in the element that drew it. Selection,
// copying and finding in the page read it; it holds no window state.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "display/core/DrawDevice.h"

struct HtmlElement;

// From byte `byte` of a piece on, its bytes stand at `offset`, `offset` + 1,
// ... in the element's text, up to the next mark.
struct OffsetMark {
    std::uint32_t byte = 0;
    std::uint32_t offset = 0;
};

// The bytes, font and marks of a piece are held by its PlacedText.
struct TextPiece {
    const HtmlElement* element = nullptr;  // the element that drew the piece
    std::string_view bytes;
    TextEncoding encoding = TextEncoding::Utf8;
    const LogFont* font = nullptr;
    Rgb colour;
    std::int32_t x = 0;        // page x: the window x with no sideways scroll
    std::int32_t y = 0;        // document y of the text's top
    std::int32_t lineTop = 0;  // document y of the top of its line
    std::int32_t height = 0;
    std::int32_t width = 0;
    // Where each byte, and the place after the last, comes from in the
    // element's own text. Text the element does not hold (a space between
    // runs, a list marker, a picture's alternative text) has one mark, and
    // every byte maps to the place it stands at.
    const OffsetMark* marks = nullptr;
    std::uint32_t markCount = 0;
    bool ownText = false;  // the bytes are the element's own

    std::uint32_t SourceOffset(std::size_t byte) const;
};

// Blocks that never move once written, so views into them stay valid while
// more is appended.
template <typename T>
class StableBlocks {
public:
    const T* Append(const T* data, std::size_t count)
    {
        if (count > m_free) {
            const std::size_t size = std::max(count, kBlock);
            m_blocks.push_back(std::make_unique<T[]>(size));
            m_next = m_blocks.back().get();
            m_free = size;
        }
        T* out = m_next;
        std::copy(data, data + count, out);
        m_next += count;
        m_free -= count;
        return out;
    }
    void Clear()
    {
        m_blocks.clear();
        m_next = nullptr;
        m_free = 0;
    }

private:
    static constexpr std::size_t kBlock = (std::size_t{64} << 10) / sizeof(T);
    std::vector<std::unique_ptr<T[]>> m_blocks;
    T* m_next = nullptr;
    std::size_t m_free = 0;
};

// A place between two bytes of the page text.
struct TextPoint {
    std::size_t piece = 0;
    std::size_t byte = 0;
    auto operator<=>(const TextPoint&) const = default;
};

struct TextRange {
    TextPoint begin, end;
    bool Empty() const { return !(begin < end); }
    bool operator==(const TextRange&) const = default;
};

// A place in the page model that outlives a layout: an element and an offset
// in its text.
struct SourcePoint {
    const HtmlElement* element = nullptr;
    std::uint32_t offset = 0;
    bool operator==(const SourcePoint&) const = default;
};

class PlacedText {
public:
    PlacedText() = default;
    PlacedText(const PlacedText&) = delete;  // the pieces point into this one's blocks
    PlacedText& operator=(const PlacedText&) = delete;

    void Clear();
    // A new last piece with its own copy of `bytes`, `font` and `marks`; the
    // caller fills in its place and the rest.
    TextPiece& Add(std::string_view bytes, const LogFont& font, const std::vector<OffsetMark>& marks);
    std::vector<TextPiece>& Pieces() { return m_pieces; }
    const std::vector<TextPiece>& Pieces() const { return m_pieces; }
    bool Empty() const { return m_pieces.empty(); }

    TextPoint Start() const { return {}; }
    TextPoint End() const;

    // The place nearest to page point (x, y): a point between lines or above
    // the text goes to the start of the line below it, one below the text to
    // the end. `measure` gives the widths of the pieces' characters.
    // With `Snap::Under`, the place before the character under the point
    // (for picking a word) rather than the nearer edge.
    enum class Snap { Nearest, Under };
    TextPoint PointAt(std::int32_t x, std::int32_t y, DrawDevice& measure, Snap snap = Snap::Nearest) const;
    // The word, or the run of blanks, around a place.
    TextRange WordAt(TextPoint point) const;

    SourcePoint SourceOf(TextPoint point) const;
    // The first place whose source is `source`, or the first after it in the
    // same element, in the element's own text when it drew any (a list
    // marker or a space before it shares its offsets); nothing when the
    // element drew no text.
    std::optional<TextPoint> Locate(const SourcePoint& source) const;

    // The part of piece `index` inside `range`, as a byte span.
    std::pair<std::size_t, std::size_t> PartInRange(std::size_t index, const TextRange& range) const;

private:
    std::optional<TextPoint> LocateIn(const SourcePoint& source, bool ownTextOnly) const;
    std::size_t ByteAtX(const TextPiece& piece, std::int32_t x, DrawDevice& measure, Snap snap) const;

    std::vector<TextPiece> m_pieces;
    StableBlocks<char> m_bytes;
    StableBlocks<OffsetMark> m_marks;
    std::deque<LogFont> m_fonts;  // each font the pieces use, once
};
