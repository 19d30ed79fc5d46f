// Inverted drawing of the selected text.
#include "display/core/SelectionDrawing.h"

#include <string_view>

// Repaints the selected slice of each placed piece, walking the pieces by index and passing over
// those outside the window rows before any text is measured.
Rgb Inverted(Rgb c)
{
    return Rgb{static_cast<std::uint8_t>(255 - c.r), static_cast<std::uint8_t>(255 - c.g),
               static_cast<std::uint8_t>(255 - c.b)};
}

void DrawSelection(const PlacedText& text, const TextRange& range, DrawDevice& dc, std::int32_t vScroll,
                   std::int16_t hScroll, std::int32_t top, std::int32_t bottom)
{
    if (range.Empty()) return;
    dc.SetBkColor(Inverted(kPageGrey));
    const auto& pieces = text.Pieces();
    for (std::size_t i = range.begin.piece; i <= range.end.piece && i < pieces.size(); ++i) {
        const TextPiece& piece = pieces[i];
        const std::int64_t y = std::int64_t{piece.y} - vScroll;
        if (y + piece.height < top || y >= bottom) continue;
        const auto [from, to] = text.PartInRange(i, range);
        if (from == to) continue;
        const std::string_view bytes = piece.bytes;
        dc.SelectFont(*piece.font);
        // The width of the unselected prefix gives the starting x, so the piece's font must be
        // selected before measuring; with from 3 and to 5, bytes 0 to 2 are measured and bytes 3
        // and 4 drawn.
        const int before = from == 0 ? 0 : dc.GetTextExtent(DeviceText{bytes.substr(0, from), piece.encoding});
        dc.SetTextColor(Inverted(piece.colour));
        dc.TextOut(static_cast<int>(std::int64_t{piece.x} - hScroll + before), static_cast<int>(y),
                   DeviceText{bytes.substr(from, to - from), piece.encoding});
    }
}
