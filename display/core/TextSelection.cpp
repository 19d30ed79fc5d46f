// The page selection.
#include "display/core/TextSelection.h"

#include <cstdlib>

// Converts layout points to source places when the selection is set or extended, and back to
// points whenever a range is asked for; the anchor stays put while ExtendTo moves the focus, so
// only Range puts the two in order.
void TextSelection::Set(const PlacedText& text, TextRange range)
{
    m_anchor = text.SourceOf(range.begin);
    m_focus = text.SourceOf(range.end);
    if (text.Empty()) Clear();
}

void TextSelection::SetAnchor(const PlacedText& text, TextPoint point)
{
    if (text.Empty()) {
        Clear();
        return;
    }
    m_anchor = text.SourceOf(point);
    m_focus = m_anchor;
}

void TextSelection::ExtendTo(const PlacedText& text, TextPoint point)
{
    if (!m_anchor || text.Empty()) return;
    m_focus = text.SourceOf(point);
}

TextRange TextSelection::Range(const PlacedText& text) const
{
    if (!m_anchor || !m_focus) return {};
    const std::optional<TextPoint> a = text.Locate(*m_anchor);
    const std::optional<TextPoint> b = text.Locate(*m_focus);
    // One end that can no longer be located empties the whole selection rather than leaving half
    // of it.
    if (!a || !b) return {};
    return *b < *a ? TextRange{*b, *a} : TextRange{*a, *b};
}

std::optional<std::pair<SourcePoint, SourcePoint>> TextSelection::Sources(const PlacedText& text) const
{
    const TextRange range = Range(text);
    if (range.Empty()) return std::nullopt;
    return std::make_pair(text.SourceOf(range.begin), text.SourceOf(range.end));
}
