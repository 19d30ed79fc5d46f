// Small UTF-8 helpers for the emulator: encode one character, decode a run.
#pragma once

#include <string>
#include <string_view>

namespace ulvport {

void AppendUtf8(std::string& out, char32_t ch);

// Decodes text; each malformed byte becomes U+FFFD so nothing is lost silently.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace ulvport
