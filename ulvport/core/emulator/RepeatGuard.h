// REP (CSI Pn b) repeats the last character printed. libvterm 0.1.4 loops for
// ever on it when the last glyph it printed has no width (a lone combining
// mark, or nothing printed yet). The adapters note the text they pass on and
// let REP through only after a character of width one; otherwise REP is
// dropped, as tmux drops it after anything but ASCII.
#pragma once

#include <string_view>

namespace ulvport {

class RepeatGuard {
public:
    // Text (UTF-8) passed on to the screen.
    void NoteText(std::string_view text);
    // A glyph known to be one cell wide was passed on.
    void NoteNarrowGlyph() { m_allowed = true; }
    bool AllowsRepeat() const { return m_allowed; }
    void Reset() { m_allowed = false; }

    static bool IsRepeat(std::string_view params, char finalByte);

private:
    bool m_allowed = false;
};

}  // namespace ulvport
