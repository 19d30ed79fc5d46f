#pragma once
// The spinner at the end of the progress text while the host is waited for.

#include <cstdint>
#include <string>

class WaitSpinner {
public:
    // The last two characters of the text become " -" (a shorter text grows).
    static void Begin(std::string& progressText);

    // "-" -> "\", "\" -> "|", "|" -> "/", "/" -> "-" on the last character.
    static void Advance(std::string& progressText);

    // One poll of the wait loop; true on every 3000th, when the caller shows
    // the text and then advances the spinner.
    bool Poll();

    static constexpr uint32_t kPollsPerTurn = 3000;
    static constexpr uint32_t kCounterLimit = 6400000;

private:
    uint32_t m_polls = 0;
};
