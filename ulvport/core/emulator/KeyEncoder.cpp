/*
 * Turns keys and typed characters into bytes for the host, holding no state: the modes that matter
 * come in as arguments. The VT52 encoder tries its own sequences first and falls back to the TTY
 * one, which tries control bytes and then plain keypad characters. ToVtermKey produces no bytes,
 * only the key code libvterm needs to encode the key itself. An empty string means the key or
 * character sends nothing, while nullopt means this table has no entry and another must decide.
 */
#include "ulvport/core/emulator/KeyEncoder.h"

#include "ulvport/core/emulator/Cp437.h"
#include "ulvport/core/emulator/Utf8.h"

#include <vterm.h>

namespace ulvport {

namespace {

// Keypad keys that are plain characters when the keypad is in numeric mode.
std::optional<char> KeypadCharacter(TermKey key)
{
    // The offset from Kp0 picks the digit, so Kp0 to Kp9 must stay consecutive and in order in
    // TermKey: Kp7 gives '0' + 7, which is '7'.
    if (key >= TermKey::Kp0 && key <= TermKey::Kp9)
        return static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(TermKey::Kp0)));
    switch (key) {
    case TermKey::KpPeriod: return '.';
    case TermKey::KpComma: return ',';
    case TermKey::KpMinus: return '-';
    case TermKey::KpPlus: return '+';
    case TermKey::KpMultiply: return '*';
    case TermKey::KpDivide: return '/';
    case TermKey::KpEnter: return '\r';
    default: return std::nullopt;
    }
}

// Keys every emulation sends as single control bytes.
std::optional<std::string> ControlKeyBytes(TermKey key, bool backspaceDelete)
{
    switch (key) {
    case TermKey::Enter: return std::string("\r");
    case TermKey::Tab: return std::string("\t");
    case TermKey::Escape: return std::string("\x1b");
    // Only Backspace follows the setting; Delete sends DEL either way.
    case TermKey::Backspace: return std::string(1, backspaceDelete ? kDeleteByte : kBackspaceByte);
    case TermKey::Delete: return std::string(1, kDeleteByte);
    default: return std::nullopt;
    }
}

// VT52 alternate keypad: ESC ? and a letter.
std::optional<char> Vt52ApplicationKeypadLetter(TermKey key)
{
    // The digits map to the letters p to y by offset: Kp3 gives 'p' + 3, which is 's'.
    if (key >= TermKey::Kp0 && key <= TermKey::Kp9)
        return static_cast<char>('p' + (static_cast<int>(key) - static_cast<int>(TermKey::Kp0)));
    switch (key) {
    case TermKey::KpPeriod: return 'n';
    case TermKey::KpComma: return 'l';
    case TermKey::KpMinus: return 'm';
    case TermKey::KpEnter: return 'M';
    default: return std::nullopt;
    }
}

}  // namespace

std::string TtyKeyBytes(TermKey key, bool backspaceDelete)
{
    // Control keys and keypad keys don't overlap, and a key in neither table, such as an arrow,
    // yields an empty string.
    if (auto control = ControlKeyBytes(key, backspaceDelete))
        return *control;
    if (auto ch = KeypadCharacter(key))
        return std::string(1, *ch);
    return {};
}

std::string Vt52KeyBytes(TermKey key, bool keypadApplication, bool backspaceDelete)
{
    switch (key) {
    // The literal is split because a hex escape takes every hex digit that follows: A to D would
    // be read as part of the number. P to S below are no hex digits and need no split.
    case TermKey::Up: return "\x1b" "A";
    case TermKey::Down: return "\x1b" "B";
    case TermKey::Right: return "\x1b" "C";
    case TermKey::Left: return "\x1b" "D";
    case TermKey::F1: return "\x1bP";
    case TermKey::F2: return "\x1bQ";
    case TermKey::F3: return "\x1bR";
    case TermKey::F4: return "\x1bS";
    default: break;
    }
    if (keypadApplication) {
        // Keypad keys without a letter, such as KpPlus, fall through and send their plain
        // character even in application mode.
        if (auto letter = Vt52ApplicationKeypadLetter(key))
            return std::string("\x1b?") + *letter;
    }
    return TtyKeyBytes(key, backspaceDelete);
}

std::optional<std::string> AnsiBbsKeyBytes(TermKey key)
{
    switch (key) {
    case TermKey::Home: return std::string("\x1b[H");
    case TermKey::End: return std::string("\x1b[K");
    case TermKey::PageUp: return std::string("\x1b[V");
    case TermKey::PageDown: return std::string("\x1b[U");
    case TermKey::Insert: return std::string("\x1b[@");
    case TermKey::Delete: return std::string(1, kDeleteByte);
    default: return std::nullopt;
    }
}

int ToVtermKey(TermKey key)
{
    // libvterm numbers function keys from 1, hence the 1 added to the offset: F1 gives 1 and F12
    // gives 12. F1 to F12 must be consecutive in TermKey.
    if (key >= TermKey::F1 && key <= TermKey::F12)
        return VTERM_KEY_FUNCTION(1 + static_cast<int>(key) - static_cast<int>(TermKey::F1));
    if (key >= TermKey::Kp0 && key <= TermKey::Kp9)
        return VTERM_KEY_KP_0 + (static_cast<int>(key) - static_cast<int>(TermKey::Kp0));
    switch (key) {
    case TermKey::Up: return VTERM_KEY_UP;
    case TermKey::Down: return VTERM_KEY_DOWN;
    case TermKey::Right: return VTERM_KEY_RIGHT;
    case TermKey::Left: return VTERM_KEY_LEFT;
    case TermKey::Home: return VTERM_KEY_HOME;
    case TermKey::End: return VTERM_KEY_END;
    case TermKey::Insert: return VTERM_KEY_INS;
    case TermKey::Delete: return VTERM_KEY_DEL;
    case TermKey::PageUp: return VTERM_KEY_PAGEUP;
    case TermKey::PageDown: return VTERM_KEY_PAGEDOWN;
    case TermKey::Enter: return VTERM_KEY_ENTER;
    case TermKey::Tab: return VTERM_KEY_TAB;
    case TermKey::Backspace: return VTERM_KEY_BACKSPACE;
    case TermKey::Escape: return VTERM_KEY_ESCAPE;
    case TermKey::KpPeriod: return VTERM_KEY_KP_PERIOD;
    case TermKey::KpComma: return VTERM_KEY_KP_COMMA;
    case TermKey::KpMinus: return VTERM_KEY_KP_MINUS;
    case TermKey::KpPlus: return VTERM_KEY_KP_PLUS;
    case TermKey::KpMultiply: return VTERM_KEY_KP_MULT;
    case TermKey::KpDivide: return VTERM_KEY_KP_DIVIDE;
    case TermKey::KpEnter: return VTERM_KEY_KP_ENTER;
    default: return VTERM_KEY_NONE;
    }
}

std::string TypedCharBytes(Emulation emulation, char32_t ch, unsigned modifiers)
{
    // Keeping the low five bits makes the control code: 'c' (0x63) and 'C' (0x43) both become
    // 0x03, '@' becomes NUL. Characters outside these ranges pass unchanged, Ctrl or not.
    if ((modifiers & ModCtrl) && ((ch >= '@' && ch <= '_') || (ch >= 'a' && ch <= 'z')))
        ch &= 0x1F;
    std::string bytes;
    // This comes after the Ctrl step, so Ctrl+Alt+C sends ESC and then 0x03. TTY and VT52 ignore
    // Alt.
    if ((modifiers & ModAlt) && (emulation == Emulation::Vt100 || emulation == Emulation::Ansi))
        bytes.push_back('\x1b');
    switch (emulation) {
    case Emulation::Vt100:
    case Emulation::Tty:
        AppendUtf8(bytes, ch);
        break;
    case Emulation::Ansi:
        // Control codes bypass the glyph lookup and go out as they are. A character without a code
        // page 437 byte returns empty, which also discards an ESC already added for Alt.
        if (ch < 0x20)
            bytes.push_back(static_cast<char>(ch));
        else if (auto byte = Cp437Byte(ch))
            bytes.push_back(static_cast<char>(*byte));
        else
            return {};
        break;
    case Emulation::Vt52:
        // VT52 output is limited to seven-bit characters.
        if (ch >= 0x80)
            return {};
        bytes.push_back(static_cast<char>(ch));
        break;
    }
    return bytes;
}

}  // namespace ulvport
