#pragma once
#include "resources/CommandIds.h"

// Scroll request codes of the view's scroll handlers.
namespace ScrollCode {
constexpr int LineUp = 0;      // line left for the horizontal bar
constexpr int LineDown = 1;    // line right
constexpr int PageUp = 2;
constexpr int PageDown = 3;
constexpr int ThumbPosition = 4;
constexpr int ThumbTrack = 5;
constexpr int Top = 6;         // left end
constexpr int Bottom = 7;      // right end
constexpr int EndScroll = 8;
// The history's restore: apply the pending position and repaint later.
constexpr int ApplyPending = 10;
} // namespace ScrollCode
