#pragma once
// Draws the selected page text inverted over the painted page: each selected
// part of a piece again, in the inverse of its colour on the inverse of the
// page grey.

#include <cstdint>

#include "display/core/PageLayout.h"
#include "display/core/PlacedText.h"

Rgb Inverted(Rgb colour);

// Draws the parts of `range` that fall in window rows top .. bottom, with the
// view scrolled to (hScroll, vScroll).
void DrawSelection(const PlacedText& text, const TextRange& range, DrawDevice& dc, std::int32_t vScroll,
                   std::int16_t hScroll, std::int32_t top, std::int32_t bottom);
