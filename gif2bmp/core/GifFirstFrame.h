#pragma once
// Decodes the first picture of a GIF held in memory into colour indices on
// the canvas of the logical screen, with the transparent colour (and every
// pixel the frame leaves uncovered or a truncated file never delivers) set to
// the page grey.

#include <cstdint>
#include <optional>
#include <span>

#include "gif2bmp/core/IndexedPicture.h"

std::optional<IndexedPicture> DecodeFirstGifFrame(std::span<const std::uint8_t> gif);
