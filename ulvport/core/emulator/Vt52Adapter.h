// VT52: its escapes are rewritten into the VT100 sequences of the same
// effect; identify is answered here, the keypad mode is kept for the keys,
// and ESC < hands the terminal over to ANSI (VT100) mode.
#pragma once

#include "ulvport/core/emulator/StreamAdapter.h"

namespace ulvport {

class Vt52Adapter final : public StreamAdapter {
public:
    size_t Translate(const uint8_t* data, size_t len, AdapterOutput& out) override;
    void Reset() override;

    bool KeypadApplicationMode() const { return m_keypadApplication; }

    // What a VT52 answers to ESC Z.
    static constexpr const char* kIdentifyReply = "\x1b/Z";

private:
    enum class State { Text, Escape, CursorRow, CursorColumn };
    void Escape(uint8_t byte, AdapterOutput& out);

    State m_state = State::Text;
    int m_row = 0;
    bool m_keypadApplication = false;
};

}  // namespace ulvport
