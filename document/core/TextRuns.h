#pragma once
// The text handlers of the parser's main scan, one per parse mode. Each reads
// from `p`, which is not a tag start, and returns the position after what it
// consumed (always beyond `p`).

#include <cstddef>

#include "document/core/PageBytes.h"

class PageModel;

std::size_t ReadOrdinaryText(PageModel& model, const PageBytes& page, std::size_t p);
std::size_t ReadPreformattedText(PageModel& model, const PageBytes& page, std::size_t p);
std::size_t ReadPlainText(PageModel& model, const PageBytes& page, std::size_t p);
std::size_t ReadTextAreaText(PageModel& model, const PageBytes& page, std::size_t p);
std::size_t ReadOptionText(PageModel& model, const PageBytes& page, std::size_t p);

// A run of ordinary text ends at the first space more than this far into it.
constexpr std::size_t kRunCutAfter = 80;
