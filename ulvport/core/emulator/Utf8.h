// Small UTF-8 helpers for the emulator: encode one character, decode a run.
#pragma once

#include <string>
#include <string_view>

namespace ulvport {

void AppendUtf8(std::string& out, char32_t ch);

// Passes host text on to libvterm as whole, valid UTF-8 characters only.
// libvterm 0.1.4 keeps a half-read character across escape sequences and
// prints C1 controls (U+0080..U+009F) as glyphs that move the cursor to the
// left, off the screen. Like tmux, this drops malformed bytes, C1 controls
// and a character broken off by anything but its own bytes; ASCII passes.
class Utf8Sanitizer {
public:
    // Appends text's valid characters; an unfinished last one waits for the next call.
    void Append(std::string_view text, std::string& out);
    // Something other than text came: an unfinished character is dropped.
    void Break() { m_length = m_need = 0; }

private:
    void Byte(unsigned char byte, std::string& out);

    char m_pending[4] = {};
    size_t m_length = 0;  // bytes of m_pending in use
    size_t m_need = 0;    // of the character being read, lead included
};

}  // namespace ulvport
