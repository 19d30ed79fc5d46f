#include "display/view/ScrollSteps.h"

#include <algorithm>

#include "display/view/ViewCommandIds.h"

std::int16_t NormalLinePixels(int points, int dpi)
{
    return static_cast<std::int16_t>(static_cast<std::int16_t>(points * dpi) / 72);
}

std::int16_t LineStepPixels(int points, int dpi)
{
    return static_cast<std::int16_t>((points * dpi * 5) / 288);
}

ScrollSteps StepsForClient(int points, int dpi, int clientWidth, int clientHeight)
{
    const std::int16_t line = NormalLinePixels(points, dpi);
    ScrollSteps steps;
    steps.lineStep = LineStepPixels(points, dpi);
    // A window smaller than two lines still pages forward, never backward.
    steps.vPageStep = static_cast<std::int16_t>(std::max(1, clientHeight - 2 * line));
    steps.hPageStep = static_cast<std::int16_t>(std::max(1, clientWidth / 2));
    steps.hMax = static_cast<std::int16_t>(std::max(1, 3 * line));
    return steps;
}

namespace {

// Moves toward a limit; none when the position is at that limit already.
template <typename T>
std::optional<T> StepDown(T pos, int step)
{
    if (pos <= 0)
        return std::nullopt;
    return static_cast<T>(std::max<std::int64_t>(0, std::int64_t{pos} - step));
}

template <typename T>
std::optional<T> StepUp(T pos, int step, std::int64_t limit)
{
    if (pos >= limit)
        return std::nullopt;
    return static_cast<T>(std::min<std::int64_t>(limit, std::int64_t{pos} + step));
}

} // namespace

std::optional<std::int32_t> VerticalTarget(int code, int thumb, std::int32_t pos, std::int32_t range,
                                           const ScrollSteps& steps, PendingThumb& pending)
{
    using namespace ScrollCode;
    switch (code) {
    case LineUp: return StepDown(pos, steps.lineStep);
    case LineDown: return StepUp(pos, steps.lineStep, range);
    case PageUp: return StepDown(pos, steps.vPageStep);
    case PageDown: return StepUp(pos, steps.vPageStep, range);
    case Top: return 0;
    case Bottom: return range;
    case ThumbPosition:
    case ThumbTrack:
        pending.vPos = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(std::int64_t{range} * thumb / kScrollBarMax, 0, range));
        pending.vSet = true;
        return std::nullopt;
    case EndScroll:
    case ApplyPending:
        if (pending.vSet) {
            pending.vSet = false;
            return pending.vPos;
        }
        return pos;
    default: return pos;
    }
}

std::optional<std::int16_t> HorizontalTarget(int code, int thumb, std::int16_t pos, const ScrollSteps& steps,
                                             PendingThumb& pending)
{
    using namespace ScrollCode;
    switch (code) {
    case LineUp: return StepDown(pos, steps.lineStep);
    case LineDown: return StepUp(pos, steps.lineStep, steps.hMax);
    case PageUp: return StepDown(pos, steps.hPageStep);
    case PageDown: return StepUp(pos, steps.hPageStep, steps.hMax);
    case Top: return std::int16_t{0};
    case Bottom: return steps.hMax;
    case ThumbPosition:
    case ThumbTrack:
        pending.hPos = static_cast<std::int16_t>(
            std::clamp<std::int64_t>(std::int64_t{thumb} * steps.hMax / kScrollBarMax, 0, steps.hMax));
        pending.hSet = true;
        return std::nullopt;
    case EndScroll:
        if (pending.hSet) {
            pending.hSet = false;
            return pending.hPos;
        }
        return pos;
    default: return pos;
    }
}

int VerticalBarPosition(std::int32_t pos, std::int32_t range)
{
    return static_cast<int>(std::int64_t{pos} * kScrollBarMax / std::max<std::int32_t>(1, range));
}

int HorizontalBarPosition(std::int16_t pos, std::int16_t max)
{
    return static_cast<int>(std::int64_t{pos} * kScrollBarMax / std::max<std::int16_t>(1, max));
}
