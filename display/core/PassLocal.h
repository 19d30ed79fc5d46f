#pragma once
// Part of one layout pass's state (internal to the display core).

#include <array>
#include <cstdint>

// The pass state besides the pen and the line top.
struct PassLocal {
    std::int16_t lineMax = 0;
    std::int16_t indent = 0;
    bool inTitle = false;
    bool preformatted = false;
    bool plaintext = false;
    bool keepSpaces = false;
    bool linkStartPending = false;
    int listDepth = -1;
    std::array<std::int16_t, 10> counters{};
    int listKind = 0;  // -1 bulleted, 1 numbered
    bool markerDrawn = false;
    int lastMarkedDepth = 0;
    std::int16_t lastMarkedCounter = 0;
    bool listJustEnded = false;
};
