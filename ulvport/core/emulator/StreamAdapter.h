// Each emulation hands the host's bytes to libvterm through an adapter: it
// rewrites the stream into the VT100/xterm sequences and UTF-8 text libvterm
// understands, and answers what libvterm would not answer for that emulation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ulvport {

struct AdapterOutput {
    std::string toScreen;  // for libvterm
    std::string reply;     // bytes back to the host
    bool leaveForVt100 = false;  // the host switched the terminal to ANSI (VT100) mode
};

class StreamAdapter {
public:
    virtual ~StreamAdapter() = default;
    // Translates bytes; returns how many were consumed. Stops early only after
    // setting leaveForVt100, so the rest goes to the VT100 adapter.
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
    void Reset() override {}
};

// VT100 and its xterm descendants go to libvterm nearly unchanged: only the
// SCO save/restore cursor forms (CSI s, CSI u), which libvterm 0.1.4 reads
// otherwise, become DECSC/DECRC as hosts mean them.
class Vt100Adapter final : public StreamAdapter {
public:
    size_t Translate(const uint8_t* data, size_t len, AdapterOutput& out) override;
    void Reset() override { m_state = State::Text; }

private:
    enum class State { Text, Escape, CsiFirst, CsiRest, String, StringEscape };
    State m_state = State::Text;
};

}  // namespace ulvport
