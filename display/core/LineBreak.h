#pragma once
// Where the normal flow breaks a run that does not fit on the rest of the
// line: the last space whose prefix still fits, and the first break point
// (space or the run's last byte) whose prefix does not.
//
// The widths of a run's prefixes in one font grow with the prefix, so the
// break points that fit form a leading run of them. The search gallops over
// the break points and then halves the gap, measuring a handful of
// prefixes (short ones first, which the fonts remember) where a scan from
// the start measures every one up to the line's end. The answer is the
// scan's own: the first break point that overflows, or the last byte.

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

struct LineBreak {
    std::size_t breakAt = 0;  // last fitting space, or the start when none fits
    std::size_t scanEnd = 0;  // first overflowing break point, or the run's last byte
};

// The break points of `text` at or after `from`: its spaces, then its last
// byte (once, also when that byte is a space).
inline void BreakPoints(std::string_view text, std::size_t from, std::vector<std::size_t>& points)
{
    points.clear();
    if (text.empty()) return;
    const std::size_t last = text.size() - 1;
    for (std::size_t i = text.find(' ', from); i != std::string_view::npos && i < last; i = text.find(' ', i + 1))
        points.push_back(i);
    points.push_back(last);
}

// `points` are BreakPoints of the run from `pos` or earlier (the search
// starts at the first point not before `pos`); `prefixWidth(end)` is the
// width of the bytes from `pos` up to and including `end`.
template <typename PrefixWidth>
LineBreak FindLineBreak(const std::vector<std::size_t>& points, std::size_t pos, int available,
                        PrefixWidth&& prefixWidth)
{
    const std::size_t first =
        static_cast<std::size_t>(std::lower_bound(points.begin(), points.end(), pos) - points.begin());
    if (first == points.size()) return LineBreak{pos, pos};
    // The last point (the run's last byte) ends the search whatever it measures.
    const std::size_t lastPoint = points.size() - 1;
    auto fits = [&](std::size_t k) { return k < lastPoint && prefixWidth(points[k]) <= available; };

    // Gallop: `low` fits (or is the start), `high` does not.
    std::size_t low = first;  // one past the last point known to fit
    std::size_t high = lastPoint;
    for (std::size_t step = 1;; step *= 2) {
        const std::size_t k = low + step - 1;
        if (k >= lastPoint) break;
        if (!fits(k)) {
            high = k;
            break;
        }
        low = k + 1;
    }
    // Halve [low, high): the first point there that does not fit.
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (fits(mid)) low = mid + 1;
        else high = mid;
    }
    return LineBreak{low > first ? points[low - 1] : pos, points[low]};
}
