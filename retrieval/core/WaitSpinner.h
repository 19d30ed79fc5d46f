#pragma once
// The spinner at the end of the progress text while the host is waited for.

#include <cstdint>
#include <string>

struct WaitSpinner {
    // The last two characters of the text become " -" (a shorter text grows).
    static void Begin(std::string& progressText);

    // "-" -> "\", "\" -> "|", "|" -> "/", "/" -> "-" on the last character.
    static void Advance(std::string& progressText);
};
