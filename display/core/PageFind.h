#pragma once
// Finding a text in the page: one linear search over the placed text, across
// pieces and lines (a line break counts as one space, as does any run of
// blanks), with case folding of ASCII and Latin-1 letters unless the case
// must match. The needle is UTF-8.

#include <optional>
#include <string_view>

#include "display/core/PlacedText.h"

enum class FindDirection { Forward, Backward };

// The next match after the start of `current` (or the first, when there is
// none), or the one before it, going round the page's end; nothing when the
// page does not hold the text.
std::optional<TextRange> FindInPage(const PlacedText& text, std::string_view needle, FindDirection direction,
                                    bool matchCase, std::optional<TextRange> current = std::nullopt);

// Folds one character for a search that ignores case (ASCII and Latin-1).
char32_t FoldCase(char32_t c);
