#include "ulvport/core/emulator/StreamAdapter.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace ulvport {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBel = 0x07;

bool IsFinalByte(uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

bool IsIntermediate(uint8_t byte) { return byte >= 0x20 && byte < 0x30; }

// CAN and SUB abandon a sequence.
bool Cancels(uint8_t byte) { return byte == 0x18 || byte == 0x1A; }

// SOS, PM and APC: control strings libvterm does not know (it would show
// their text); a terminal reads them to their end and shows nothing.
bool OpensIgnoredString(uint8_t byte) { return byte == 'X' || byte == '^' || byte == '_'; }

}  // namespace

bool LibvtermTakesControlSequence(std::string_view body)
{
    constexpr long kMostSeparators = 15;
    return std::count_if(body.begin(), body.end(), [](char c) { return c == ';' || c == ':'; }) <= kMostSeparators;
}

size_t WholeControlSequence(const uint8_t* data, size_t len, size_t maxParams)
{
    if (len < 3 || data[0] != kEsc || data[1] != '[')
        return 0;
    const size_t end = std::min(len, maxParams + 3);
    for (size_t i = 2; i < end; ++i) {
        if (IsFinalByte(data[i]))
            return i + 1;
        if (data[i] < 0x20 || data[i] >= 0x40)
            return 0;
    }
    return 0;
}

void Vt100Adapter::Reset()
{
    m_state = State::Text;
    m_params.clear();
    m_held.clear();
    m_repeat.Reset();
    m_text.Break();
}

void Vt100Adapter::BeginEscape()
{
    m_held.assign(1, static_cast<char>(kEsc));
    m_state = State::Escape;
}

void Vt100Adapter::BeginString(uint8_t opener, bool kept)
{
    m_held.clear();
    if (kept) {
        m_held.push_back(static_cast<char>(kEsc));
        m_held.push_back(static_cast<char>(opener));
    }
    m_stringKept = kept;
    m_state = State::String;
}

void Vt100Adapter::HoldStringByte(uint8_t byte)
{
    if (!m_stringKept)
        return;
    if (m_held.size() < kMaxString) {
        m_held.push_back(static_cast<char>(byte));
    } else {
        m_held.clear();  // an overlong string is read to its end and dropped
        m_stringKept = false;
    }
}

void Vt100Adapter::FinishString(std::string_view terminator, std::string& screen)
{
    if (m_stringKept) {
        screen += m_held;
        screen += terminator;
    }
    m_held.clear();
    m_state = State::Text;
}

bool Vt100Adapter::FinishCsi(std::string_view params, char finalByte, AdapterOutput& out)
{
    const bool repeat = RepeatGuard::IsRepeat(params, finalByte);
    if (repeat) {
        out.repeatCount = RepeatGuard::Count(params);
        out.repeatText = m_repeat.TakeForRepeat();
    } else if (!LibvtermTakesControlSequence(params)) {
        // dropped
    } else if (params.empty() && (finalByte == 's' || finalByte == 'u')) {
        out.toScreen += finalByte == 's' ? "\x1b" "7" : "\x1b" "8";
    } else {
        out.toScreen += "\x1b[";
        out.toScreen += params;
        out.toScreen.push_back(finalByte);
    }
    return repeat;
}

// libvterm is handed an escape, a control sequence or a control string only
// once it is whole, in one piece: held back until then, it cannot be
// completed by bytes the adapter reads as something else. Controls inside
// an escape or sequence act at once, as they do in libvterm.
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
                if (const size_t whole = WholeControlSequence(data + i, len - i, kMaxSequence)) {
                    const std::string_view params(reinterpret_cast<const char*>(data + i + 2), whole - 3);
                    const bool repeat = FinishCsi(params, static_cast<char>(data[i + whole - 1]), out);
                    i += whole - 1;
                    if (repeat)
                        return i + 1;
                    continue;
                }
                BeginEscape();
                continue;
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
            // m_held: ESC and the intermediate bytes so far.
            if (Cancels(byte)) {
                m_held.clear();
                m_state = State::Text;
                continue;
            }
            if (byte == kEsc) {
                BeginEscape();  // the escape before it is void
                continue;
            }
            if (byte < 0x20)
                break;
            if (byte >= 0x7F)
                continue;
            // As libvterm, forgetting any intermediate bytes.
            if (byte == '[') {
                m_held.clear();
                m_params.clear();
                m_state = State::Csi;
                continue;
            }
            if (LibvtermOpensAfterEscape(byte)) {
                BeginString(byte, true);
                continue;
            }
            if (IsIntermediate(byte)) {
                if (m_held.size() < kMaxSequence)
                    m_held.push_back(static_cast<char>(byte));
                continue;
            }
            if (m_held.size() == 1 && OpensIgnoredString(byte)) {
                BeginString(byte, false);
                continue;
            }
            screen += m_held;  // the final byte: the escape is whole
            m_held.clear();
            m_state = State::Text;
            break;
        case State::Csi:
        case State::CsiDropped:
            if (IsFinalByte(byte)) {
                const bool repeat = m_state == State::Csi && FinishCsi(m_params, static_cast<char>(byte), out);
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
                if (byte == kEsc)
                    BeginEscape();
                else
                    m_state = State::Text;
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
                m_state = State::StringEscape;  // ESC \ ends the string; any other ESC starts an escape
                continue;
            }
            if (byte == kBel) {
                FinishString("\a", screen);
                continue;
            }
            if (Cancels(byte)) {
                m_held.clear();  // as libvterm drops it
                m_state = State::Text;
                continue;
            }
            if (byte < 0x20 || byte == 0x7F)
                continue;  // no control acts inside a string, as in tmux
            HoldStringByte(byte);
            continue;
        case State::StringEscape:
            if (byte == '\\') {
                FinishString("\x1b\\", screen);
                continue;
            }
            if ((byte < 0x20 && byte != kEsc && !Cancels(byte)) || byte == 0x7F)
                continue;
            // The string is abandoned, as libvterm abandons it, and ESC begins an escape.
            BeginEscape();
            --i;
            continue;
        }
        screen.push_back(static_cast<char>(byte));
    }
    return len;
}

}  // namespace ulvport
