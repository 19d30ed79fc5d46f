// REP (CSI Pn b) repeats the character printed just before it. libvterm
// 0.1.4 loops for ever on REP when the last glyph it printed has no width (a
// lone combining mark, nothing printed yet), so REP never reaches it: the
// adapters note the character they pass on and hand REP to the emulator,
// which prints that character again up to the right margin. As in tmux, the
// character must come right before REP (any control or other sequence in
// between forgets it), and in VT100 only an ASCII character repeats; in ANSI
// every glyph is one cell wide and repeats.
#pragma once

#include <string>
#include <string_view>

namespace ulvport {

class RepeatGuard {
public:
    // Text (UTF-8) passed on to the screen.
    void NoteText(std::string_view text);
    // A glyph known to be one cell wide was passed on.
    void NoteNarrowGlyph(std::string_view utf8) { m_last.assign(utf8); }
    // A control acted: nothing is repeated after it.
    void Forget() { m_last.clear(); }
    // An escape begins: the character is kept for a REP, and forgotten by anything else.
    void EscapeBegins() { m_held.swap(m_last); m_last.clear(); }
    // A REP ended its sequence: what it repeats, which stays the last character.
    const std::string& TakeForRepeat() { m_last = m_held; return m_last; }
    void Reset() { m_last.clear(); m_held.clear(); }

    static bool IsRepeat(std::string_view params, char finalByte);
    // The count of a REP's parameter bytes, at least 1, bounded.
    static int Count(std::string_view params);

private:
    std::string m_last;
    std::string m_held;
};

}  // namespace ulvport
