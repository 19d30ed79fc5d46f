#pragma once
// Byte-level helpers for showing 8-bit page text: the UTF-8-or-Windows-1252
// choice, character lengths (a character is never split), and the decoding
// that the Qt devices use.

#include <cstddef>
#include <string>
#include <string_view>

#include "display/core/DrawDevice.h"

bool IsValidUtf8(std::string_view bytes);
TextEncoding EncodingOf(std::string_view bytes);

// Bytes of the character that starts at `pos` (at least 1, never past the end).
std::size_t CharLength(std::string_view bytes, std::size_t pos, TextEncoding encoding);

// Longest prefix of at most `limit` bytes that does not cut a character.
std::size_t WholeCharPrefix(std::string_view bytes, std::size_t limit, TextEncoding encoding);

std::size_t CharCount(DeviceText text);

// UTF-16 for display; malformed UTF-8 sequences become U+FFFD.
std::u16string DecodeForDisplay(DeviceText text);
// The same into `out`, which has room for one unit per byte of the text (no
// character takes more units than bytes); returns the units written.
std::size_t DecodeForDisplayInto(DeviceText text, char16_t* out);
