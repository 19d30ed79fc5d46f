#pragma once
// The selected part of the page text, kept as places in the page model so
// that it stays put when the page is laid out again (a resize, a sideways
// scroll), and the left button's gesture: a press on a link or a picture map
// is a click unless the mouse moves a few pixels before the release, then it
// selects; a press anywhere else selects at once.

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

// Pixels the mouse must move, with the button down on a link, to select.
inline constexpr int kSelectDragDistance = 4;

class SelectionGesture {
public:
    enum class Release { Nothing, Click };

    // Left button down at (x, y); `onClickable` when a link or a picture map is there.
    void Press(std::int32_t x, std::int32_t y, bool onClickable);
    // The mouse at (x, y) with the button down: true when the selection follows it.
    bool Move(std::int32_t x, std::int32_t y);
    // The button up: a click on the link pressed, or nothing more to do.
    Release Up();

    bool Pressed() const { return m_pressed; }
    bool Selecting() const { return m_selecting; }
    std::int32_t PressX() const { return m_x; }
    std::int32_t PressY() const { return m_y; }

private:
    bool m_pressed = false;
    bool m_onClickable = false;
    bool m_selecting = false;
    std::int32_t m_x = 0, m_y = 0;
};
