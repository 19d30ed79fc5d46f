#pragma once
// The page view's scrolling arithmetic, apart from the window: the steps that
// follow from the normal font and the client size, and where a scroll request
// moves the position. The bars run 0..100 and show the position as a
// percentage of the range.

#include <cstdint>
#include <optional>

struct ScrollSteps {
    std::int16_t lineStep = 1;   // 1 1/4 normal lines
    std::int16_t vPageStep = 1;  // client height less 2 normal lines
    std::int16_t hPageStep = 1;  // half the client width
    std::int16_t hMax = 1;       // 3 normal lines, at least 1
};

// A normal line: (points x dpi) / 72, the product in 16 bits.
std::int16_t NormalLinePixels(int points, int dpi);
std::int16_t LineStepPixels(int points, int dpi);
ScrollSteps StepsForClient(int points, int dpi, int clientWidth, int clientHeight);

// A thumb position waits here until the drag ends (or the history's code 10).
struct PendingThumb {
    std::int32_t vPos = 0;
    bool vSet = false;
    std::int16_t hPos = 0;
    bool hSet = false;
};

constexpr int kScrollBarMax = 100;

// The vertical position after request `code` with thumb position `thumb`, or
// none when the request ends there (a limit reached already, or a thumb
// position kept pending).
std::optional<std::int32_t> VerticalTarget(int code, int thumb, std::int32_t pos, std::int32_t range,
                                           const ScrollSteps& steps, PendingThumb& pending);
std::optional<std::int16_t> HorizontalTarget(int code, int thumb, std::int16_t pos, const ScrollSteps& steps,
                                             PendingThumb& pending);

int VerticalBarPosition(std::int32_t pos, std::int32_t range);
int HorizontalBarPosition(std::int16_t pos, std::int16_t max);

// Key repeats beyond this count are dropped.
constexpr int kKeyRepeatCap = 5;
