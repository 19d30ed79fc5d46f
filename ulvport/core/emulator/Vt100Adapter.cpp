#include "ulvport/core/emulator/StreamAdapter.h"

namespace ulvport {

namespace {

constexpr uint8_t kEsc = 0x1B;

bool IsFinalByte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// ESC followed by one of these opens a control string (DCS, SOS, OSC, PM, APC).
bool OpensString(uint8_t byte)
{
    return byte == 'P' || byte == 'X' || byte == ']' || byte == '^' || byte == '_';
}

}  // namespace

size_t Vt100Adapter::Translate(const uint8_t* data, size_t len, AdapterOutput& out)
{
    std::string& screen = out.toScreen;
    for (size_t i = 0; i < len; ++i) {
        const uint8_t byte = data[i];
        switch (m_state) {
        case State::Text:
            if (byte == kEsc) {
                m_state = State::Escape;
                continue;  // held back until the next byte tells what it opens
            }
            break;
        case State::Escape:
            if (byte == '[') {
                m_state = State::CsiFirst;
                continue;
            }
            screen.push_back(static_cast<char>(kEsc));
            m_state = OpensString(byte) ? State::String : byte == kEsc ? State::Escape : State::Text;
            if (byte == kEsc)
                continue;
            break;
        case State::CsiFirst:
            if (byte == 's' || byte == 'u') {
                screen.push_back(static_cast<char>(kEsc));
                screen.push_back(byte == 's' ? '7' : '8');
                m_state = State::Text;
                continue;
            }
            screen.push_back(static_cast<char>(kEsc));
            screen.push_back('[');
            m_state = IsFinalByte(byte) ? State::Text : byte == kEsc ? State::Escape : State::CsiRest;
            if (byte == kEsc)
                continue;
            break;
        case State::CsiRest:
            if (byte == kEsc) {
                m_state = State::Escape;
                continue;
            }
            if (IsFinalByte(byte) || byte == 0x18 || byte == 0x1A)
                m_state = State::Text;
            break;
        case State::String:
            if (byte == kEsc) {
                m_state = State::StringEscape;  // ESC \ ends the string; any other ESC starts a sequence
                continue;
            }
            if (byte == 0x07 || byte == 0x18 || byte == 0x1A)
                m_state = State::Text;
            break;
        case State::StringEscape:
            if (byte != '\\') {
                m_state = State::Escape;
                --i;  // read the byte again as the start of a sequence
                continue;
            }
            screen.push_back(static_cast<char>(kEsc));
            m_state = State::Text;
            break;
        }
        screen.push_back(static_cast<char>(byte));
    }
    return len;
}

}  // namespace ulvport

