#include "ulvport/core/emulator/Vt52Adapter.h"

#include <string>

namespace ulvport {

namespace {

constexpr uint8_t kEsc = 0x1B;

// ESC Y takes row and column as characters offset by 32.
int PositionFromByte(uint8_t byte) { return byte < 0x20 ? 1 : byte - 0x20 + 1; }

}  // namespace

void Vt52Adapter::Reset()
{
    m_state = State::Text;
    m_row = 0;
}

void Vt52Adapter::Escape(uint8_t byte, AdapterOutput& out)
{
    std::string& screen = out.toScreen;
    m_state = State::Text;
    switch (byte) {
    case 'A': screen += "\x1b[A"; break;
    case 'B': screen += "\x1b[B"; break;
    case 'C': screen += "\x1b[C"; break;
    case 'D': screen += "\x1b[D"; break;
    case 'F': screen += "\x1b(0"; break;  // graphics character set
    case 'G': screen += "\x1b(B"; break;
    case 'H': screen += "\x1b[H"; break;
    case 'I': screen += "\x1bM"; break;   // reverse line feed, scrolling at the top
    case 'J': screen += "\x1b[J"; break;
    case 'K': screen += "\x1b[K"; break;
    case 'Y': m_state = State::CursorRow; break;
    case 'Z': out.reply += kIdentifyReply; break;
    case '=': m_keypadApplication = true; break;
    case '>': m_keypadApplication = false; break;
    case '<': out.leaveForVt100 = true; break;
    case kEsc: m_state = State::Escape; break;
    default: break;  // printer and hold-screen controls: nothing to show
    }
}

size_t Vt52Adapter::Translate(const uint8_t* data, size_t len, AdapterOutput& out)
{
    for (size_t i = 0; i < len; ++i) {
        const uint8_t byte = data[i] & 0x7F;  // a 7-bit terminal; the top bit is parity
        switch (m_state) {
        case State::Text:
            if (byte == kEsc)
                m_state = State::Escape;
            else if (byte >= 0x20 && byte < 0x7F)
                out.toScreen.push_back(static_cast<char>(byte));
            else if (IsBasicControl(byte))
                out.toScreen.push_back(static_cast<char>(byte));
            break;
        case State::Escape:
            Escape(byte, out);
            if (out.leaveForVt100)
                return i + 1;
            break;
        case State::CursorRow:
            if (byte == kEsc) {
                m_state = State::Escape;  // a broken ESC Y gives way to the next escape
                break;
            }
            m_row = PositionFromByte(byte);
            m_state = State::CursorColumn;
            break;
        case State::CursorColumn:
            if (byte == kEsc) {
                m_state = State::Escape;
                break;
            }
            out.toScreen += "\x1b[" + std::to_string(m_row) + ";" + std::to_string(PositionFromByte(byte)) + "H";
            m_state = State::Text;
            break;
        }
    }
    return len;
}

}  // namespace ulvport
