#include "ulvport/core/emulator/StreamAdapter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace ulvport {

namespace {

constexpr uint8_t kEsc = 0x1B;

bool IsFinalByte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// CAN and SUB abandon a sequence.
bool Cancels(uint8_t byte) { return byte == 0x18 || byte == 0x1A; }

// ESC followed by one of these opens a control string (DCS, SOS, OSC, PM, APC).
bool OpensString(uint8_t byte)
{
    return byte == 'P' || byte == 'X' || byte == ']' || byte == '^' || byte == '_';
}

}  // namespace

bool LibvtermTakesControlSequence(std::string_view body)
{
    constexpr long kMostSeparators = 15;
    return std::count_if(body.begin(), body.end(), [](char c) { return c == ';' || c == ':'; }) <= kMostSeparators;
}

void Vt100Adapter::Reset()
{
    m_state = State::Text;
    m_params.clear();
    m_repeat.Reset();
    m_text.Break();
}

bool Vt100Adapter::FinishCsi(char finalByte, AdapterOutput& out)
{
    const bool repeat = RepeatGuard::IsRepeat(m_params, finalByte);
    if (repeat) {
        out.repeatCount = RepeatGuard::Count(m_params);
        out.repeatText = m_repeat.TakeForRepeat();
    } else if (!LibvtermTakesControlSequence(m_params)) {
        // dropped
    } else if (m_params.empty() && (finalByte == 's' || finalByte == 'u')) {
        out.toScreen += finalByte == 's' ? "\x1b" "7" : "\x1b" "8";
    } else {
        out.toScreen += "\x1b[";
        out.toScreen += m_params;
        out.toScreen.push_back(finalByte);
    }
    m_params.clear();
    return repeat;
}

size_t Vt100Adapter::Translate(const uint8_t* data, size_t len, AdapterOutput& out)
{
    std::string& screen = out.toScreen;
    for (size_t i = 0; i < len; ++i) {
        const uint8_t byte = data[i];
        switch (m_state) {
        case State::Text: {
            if (byte == kEsc) {
                m_repeat.EscapeBegins();
                m_text.Break();
                m_state = State::Escape;
                continue;  // held back until the next byte tells what it opens
            }
            // Text runs up to the next ESC pass in one piece.
            const void* next = std::memchr(data + i, kEsc, len - i);
            const size_t end = next ? static_cast<size_t>(static_cast<const uint8_t*>(next) - data) : len;
            const std::string_view run(reinterpret_cast<const char*>(data + i), end - i);
            m_text.Append(run, screen);
            m_repeat.NoteText(run);
            i = end - 1;
            continue;
        }
        case State::Escape:
            if (byte == '[') {
                m_params.clear();
                m_state = State::Csi;
                continue;
            }
            if (Cancels(byte)) {
                m_state = State::Text;
                continue;
            }
            if (byte < 0x20 && byte != kEsc)
                break;  // a control inside an escape acts and the escape goes on
            if (byte >= 0x7F)
                continue;  // libvterm passes over these inside an escape
            screen.push_back(static_cast<char>(kEsc));
            if (byte == kEsc)
                continue;
            m_state = OpensString(byte)                  ? State::String
                      : byte >= 0x20 && byte < 0x30      ? State::EscapeIntermediate
                                                         : State::Text;
            break;
        case State::EscapeIntermediate:
            // ESC ( B and the like: the final byte designates, it is not text.
            // libvterm opens a sequence or string on [ ] P X ^ _ even here.
            if (byte == kEsc || byte == '[' || OpensString(byte)) {
                m_state = State::Escape;
                if (byte != kEsc)
                    --i;  // read the byte again as the start of a sequence
                continue;
            }
            if (byte >= 0x7F)
                continue;
            if ((byte >= 0x30 && byte <= 0x7E) || Cancels(byte))
                m_state = State::Text;
            break;
        case State::Csi:
        case State::CsiDropped:
            if (IsFinalByte(byte)) {
                const bool repeat = m_state == State::Csi && FinishCsi(static_cast<char>(byte), out);
                m_params.clear();
                m_state = State::Text;
                if (repeat)
                    return i + 1;
                continue;
            }
            if (byte >= 0x20 && byte < 0x40) {
                if (m_params.size() < kMaxSequence)
                    m_params.push_back(static_cast<char>(byte));
                else
                    m_state = State::CsiDropped;
                continue;
            }
            if (byte == kEsc || Cancels(byte)) {
                m_params.clear();  // libvterm never saw the abandoned sequence
                m_state = byte == kEsc ? State::Escape : State::Text;
                continue;
            }
            if (byte == 0x7F)
                continue;
            if (byte >= 0x80) {
                m_params.clear();  // text ends the sequence and is shown
                m_state = State::Text;
                --i;
                continue;
            }
            break;  // other controls act at once, inside a sequence too
        case State::String:
            if (byte == kEsc) {
                m_state = State::StringEscape;  // ESC \ ends the string; any other ESC starts a sequence
                continue;
            }
            if (byte == 0x07 || Cancels(byte))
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
