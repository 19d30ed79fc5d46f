#pragma once
// The selected part of the page text, kept as places in the page model so
// that it stays put when the page is laid out again (a resize, a sideways
// scroll).

#include <cstdint>
#include <optional>

#include "display/core/PlacedText.h"

class TextSelection {
public:
    void Clear() { m_anchor.reset(); m_focus.reset(); }
    bool Empty(const PlacedText& text) const { return Range(text).Empty(); }

    void Set(const PlacedText& text, TextRange range);
    void SetAnchor(const PlacedText& text, TextPoint point);
    void ExtendTo(const PlacedText& text, TextPoint point);
    void SelectAll(const PlacedText& text) { Set(text, {text.Start(), text.End()}); }
    void SelectWord(const PlacedText& text, TextPoint point) { Set(text, text.WordAt(point)); }

    // The selection in the current layout, begin before end; empty when
    // nothing is selected or the selected text is gone.
    TextRange Range(const PlacedText& text) const;
    // The selection as places in the page model, begin before end.
    std::optional<std::pair<SourcePoint, SourcePoint>> Sources(const PlacedText& text) const;

private:
    std::optional<SourcePoint> m_anchor, m_focus;
};
