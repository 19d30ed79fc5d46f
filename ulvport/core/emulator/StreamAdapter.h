// Each emulation hands the host's bytes to libvterm through an adapter: it
// rewrites the stream into the VT100/xterm sequences and UTF-8 text libvterm
// understands, and answers what libvterm would not answer for that emulation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ulvport/core/emulator/RepeatGuard.h"
#include "ulvport/core/emulator/Utf8.h"

namespace ulvport {

struct AdapterOutput {
    std::string toScreen;  // for libvterm
    std::string reply;     // bytes back to the host
    bool leaveForVt100 = false;  // the host switched the terminal to ANSI (VT100) mode
    int repeatCount = 0;         // REP: print repeatText this often, up to the margin
    std::string repeatText;
};

class StreamAdapter {
public:
    virtual ~StreamAdapter() = default;
    // Translates bytes; returns how many were consumed. Stops early only after
    // setting leaveForVt100 (the rest goes to the VT100 adapter) or a REP
    // (the emulator carries it out before the rest is translated).
    virtual size_t Translate(const uint8_t* data, size_t len, AdapterOutput& out) = 0;
    // Forgets a half-read sequence.
    virtual void Reset() = 0;
};

// C0 controls every emulation acts on.
inline bool IsBasicControl(uint8_t byte)
{
    return byte == '\r' || byte == '\n' || byte == '\b' || byte == '\t' || byte == '\a';
}

// Printable characters only, acting on CR, LF, BS, TAB and BEL; no escapes.
class TtyAdapter final : public StreamAdapter {
public:
    size_t Translate(const uint8_t* data, size_t len, AdapterOutput& out) override;
    void Reset() override { m_text.Break(); }

private:
    Utf8Sanitizer m_text;
};

// libvterm 0.1.4 opens a control sequence ([) or string (] P) on these right
// after ESC even when intermediate bytes came between: ESC ( P opens a DCS.
inline bool LibvtermOpensAfterEscape(uint8_t byte) { return byte == '[' || byte == ']' || byte == 'P'; }

// libvterm 0.1.4 writes past its argument array on a control sequence of more
// than 16 arguments (split by semicolons or colons); such a sequence, which no terminal acts
// on, must not reach it. body: the bytes between ESC [ and the final byte.
bool LibvtermTakesControlSequence(std::string_view body);

// The length of the control sequence (ESC [, at most maxParams parameter and
// intermediate bytes, a final byte) that data begins with, when it is whole
// in data and nothing else is inside it; 0 otherwise. Adapters pass such a
// sequence on in one step instead of byte by byte.
size_t WholeControlSequence(const uint8_t* data, size_t len, size_t maxParams);

// VT100 and its xterm descendants go to libvterm nearly unchanged: the SCO
// save/restore cursor forms (CSI s, CSI u), which libvterm 0.1.4 reads
// otherwise, become DECSC/DECRC as hosts mean them; REP is carried out by
// the emulator, and overlong control sequences are dropped. Escapes,
// sequences and control strings are held back until they are whole, so
// libvterm is never left inside one between two pieces of the host's bytes.
class Vt100Adapter final : public StreamAdapter {
public:
    size_t Translate(const uint8_t* data, size_t len, AdapterOutput& out) override;
    void Reset() override;

    // Longest control sequence held; a longer one is read to its end and dropped.
    static constexpr size_t kMaxSequence = 128;
    // Longest control string (OSC, DCS) held; a longer one is read to its end and dropped.
    static constexpr size_t kMaxString = 1024;

private:
    enum class State { Text, Escape, Csi, CsiDropped, String, StringEscape };
    void BeginEscape();
    void BeginString(uint8_t opener, bool kept);
    void HoldStringByte(uint8_t byte);
    void FinishString(std::string_view terminator, std::string& screen);
    // True when the sequence was a REP, which ends this translation.
    bool FinishCsi(std::string_view params, char finalByte, AdapterOutput& out);

    State m_state = State::Text;
    std::string m_held;      // the escape (ESC and intermediates) or control string being read
    bool m_stringKept = false;  // false: the string is read to its end and dropped
    std::string m_params;    // of the control sequence being read
    RepeatGuard m_repeat;
    Utf8Sanitizer m_text;
};

}  // namespace ulvport
