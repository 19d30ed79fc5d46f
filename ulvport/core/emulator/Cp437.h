// The IBM PC character set (code page 437) as BBS screens use it: every byte,
// controls included, has a glyph.
#pragma once

#include <cstdint>
#include <optional>

namespace ulvport {

// The glyph a PC screen shows for the byte.
char32_t Cp437Glyph(uint8_t byte);

// The byte whose glyph is the character, when the character set has one.
std::optional<uint8_t> Cp437Byte(char32_t ch);

}  // namespace ulvport
