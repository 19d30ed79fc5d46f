/*
 * Turns a code page 437 byte stream with ANSI sequences into UTF-8 and escapes that libvterm
 * takes. Translate is a state machine whose state and partial sequence survive between calls, so
 * input may be split anywhere. FinishCsi decides whether a completed control sequence is passed
 * on, rewritten, dropped or reported as a repeat. After a repeat Translate stops early and returns
 * the bytes used so far; the caller has to deal with the repeat and then pass in the rest.
 */
#include "ulvport/core/emulator/AnsiBbsAdapter.h"

#include "ulvport/core/emulator/Cp437.h"
#include "ulvport/core/emulator/Utf8.h"

#include <cctype>
#include <cstring>
#include <string_view>

namespace ulvport {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kFormFeed = 0x0C;
constexpr char kClearAndHome[] = "\x1b[2J\x1b[H";

// Escapes with one byte after ESC that a PC console or a VT100-minded BBS uses.
bool IsShortEscape(uint8_t byte) { return byte != 0 && std::strchr("78cDEMH=>", byte) != nullptr; }

}  // namespace

void AnsiBbsAdapter::Reset()
{
    m_state = State::Text;
    m_sequence.clear();
    m_repeat.Reset();
}

void AnsiBbsAdapter::Glyph(uint8_t byte, std::string& screen)
{
    // An offset rather than a pointer, because appending may move the string's storage.
    const size_t before = screen.size();
    AppendUtf8(screen, Cp437Glyph(byte));
    m_repeat.NoteNarrowGlyph(std::string_view(screen).substr(before));  // every one is one cell wide
}

// A repeat is tested first and adds nothing to the screen text; its count and text go out
// separately. The return value tells Translate to stop there.
bool AnsiBbsAdapter::FinishCsi(std::string_view params, uint8_t finalByte, AdapterOutput& out)
{
    std::string& screen = out.toScreen;
    const bool repeat = RepeatGuard::IsRepeat(params, static_cast<char>(finalByte));
    if (repeat) {
        out.repeatCount = RepeatGuard::Count(params);
        out.repeatText = m_repeat.TakeForRepeat();
    } else if (!LibvtermTakesControlSequence(params)) {
        // dropped
    } else if (params.empty() && (finalByte == 's' || finalByte == 'u')) {
        // Without parameters these are the console's save and restore cursor, rewritten as ESC 7
        // and ESC 8. The literals are split because "\x1b7" would read the 7 as another hex digit.
        screen += finalByte == 's' ? "\x1b" "7" : "\x1b" "8";
    } else if (params == "2" && finalByte == 'J') {
        // A PC console also homes the cursor when it clears the screen, while a VT100 leaves it in
        // place, so the home is added.
        screen += kClearAndHome;
    } else {
        screen += "\x1b[";
        screen += params;
        screen.push_back(static_cast<char>(finalByte));
    }
    // Cleared only now, because params may be a view into m_sequence.
    m_sequence.clear();
    m_state = State::Text;
    return repeat;
}

size_t AnsiBbsAdapter::Translate(const uint8_t* data, size_t len, AdapterOutput& out)
{
    std::string& screen = out.toScreen;
    for (size_t i = 0; i < len; ++i) {
        const uint8_t byte = data[i];
        switch (m_state) {
        case State::Text:
            if (byte >= 0x20 && byte < 0x7F) {
                // Plain ASCII runs pass in one piece.
                size_t end = i + 1;
                while (end < len && data[end] >= 0x20 && data[end] < 0x7F)
                    ++end;
                const std::string_view run(reinterpret_cast<const char*>(data + i), end - i);
                screen.append(run);
                m_repeat.NoteText(run);
                i = end - 1;
            } else if (byte == kEsc) {
                m_repeat.EscapeBegins();
                // "ESC [" takes two of the sequence's bytes.
                if (const size_t whole = WholeControlSequence(data + i, len - i, kMaxSequence - 2)) {
                    // The whole sequence is in this buffer, so it needs no copy. Leaving out ESC,
                    // [ and the final byte gives whole - 3 parameter bytes: for ESC [ 2 J, whole
                    // is 4 and params is "2". A result of 0 falls through to the byte-by-byte
                    // states.
                    const std::string_view params(reinterpret_cast<const char*>(data + i + 2), whole - 3);
                    const bool repeat = FinishCsi(params, data[i + whole - 1], out);
                    i += whole - 1;
                    if (repeat)
                        return i + 1;
                    break;
                }
                m_state = State::Escape;
            } else if (byte == kFormFeed) {
                screen += kClearAndHome;
                m_repeat.Forget();
            } else if (IsBasicControl(byte)) {
                screen.push_back(static_cast<char>(byte));
                m_repeat.Forget();
            } else if (byte != 0) {
                // What is left, such as bytes from 0x7F up, is drawn as a code page 437 glyph; a
                // zero byte shows nothing.
                Glyph(byte, screen);
            }
            break;
        case State::Escape:
            if (byte == '[') {
                m_sequence = "\x1b[";
                m_state = State::Csi;
            } else if (byte == '(' || byte == ')') {
                // Held back until the next byte shows whether the pair may go to libvterm at all.
                m_sequence = {static_cast<char>(kEsc), static_cast<char>(byte)};
                m_state = State::Charset;
            } else if (IsShortEscape(byte)) {
                screen.push_back(static_cast<char>(kEsc));
                screen.push_back(static_cast<char>(byte));
                m_state = State::Text;
            } else {
                m_state = byte == kEsc ? State::Escape : State::Text;  // unknown escape: dropped
            }
            break;
        case State::Charset:
            // Only letters and digits name a character set; libvterm would
            // take [ ] or P here for the start of a sequence or string.
            if (std::isalnum(byte) && !LibvtermOpensAfterEscape(byte)) {
                screen += m_sequence;
                screen.push_back(static_cast<char>(byte));
            }
            m_sequence.clear();
            m_state = State::Text;
            break;
        case State::Csi:
        case State::CsiDropped:
            if (byte >= 0x40 && byte <= 0x7E) {
                // A sequence in CsiDropped skips FinishCsi: it is swallowed up to its final byte,
                // so its tail does not appear as text.
                const bool repeat =
                    m_state == State::Csi && FinishCsi(std::string_view(m_sequence).substr(2), byte, out);
                m_sequence.clear();
                m_state = State::Text;
                if (repeat)
                    return i + 1;
            } else if (byte == kEsc) {
                m_sequence.clear();
                m_state = State::Escape;
            } else if (byte >= 0x20 && byte < 0x40) {
                // The limit counts the stored ESC and [ too. An overlong sequence is given up
                // whole rather than passed on truncated.
                if (m_state == State::Csi && m_sequence.size() < kMaxSequence)
                    m_sequence.push_back(static_cast<char>(byte));
                else
                    m_state = State::CsiDropped;
            } else if (IsBasicControl(byte)) {
                screen.push_back(static_cast<char>(byte));  // a console acts on it at once
            } else {
                m_sequence.clear();  // not part of any sequence: the sequence is void
                m_state = State::Text;
                // Steps back so that the byte is read again as text: 0xC4 inside a sequence voids
                // it and is then drawn. The state is already Text, so this cannot loop. Cancel
                // (0x18) and substitute (0x1A) are used up by the voiding.
                if (byte != 0x18 && byte != 0x1A)
                    --i;
            }
            break;
        }
    }
    return len;
}

}  // namespace ulvport
