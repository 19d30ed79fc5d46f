/*
 * Translates a Qt key event into one emulator call by trying, in this order, the keypad table, the
 * special keys, the event's text and finally Ctrl combinations that carry no text. The order
 * matters because several keys match more than one step.
 */
#include "ulvport/TermKeyMap.h"

#include "ulvport/core/emulator/TerminalEmulator.h"

#include <QKeyEvent>

#include <optional>

namespace ulvport {

namespace {

std::optional<TermKey> KeypadKey(int key)
{
    // Relies on TermKey listing Kp0 to Kp9 in a row: Key_5 becomes Kp0 + 5. The function keys
    // below need the same of F1 to F12.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<TermKey>(static_cast<int>(TermKey::Kp0) + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Period: return TermKey::KpPeriod;
    case Qt::Key_Comma: return TermKey::KpComma;
    case Qt::Key_Minus: return TermKey::KpMinus;
    case Qt::Key_Plus: return TermKey::KpPlus;
    case Qt::Key_Asterisk: return TermKey::KpMultiply;
    case Qt::Key_Slash: return TermKey::KpDivide;
    case Qt::Key_Enter: return TermKey::KpEnter;
    default: return std::nullopt;
    }
}

std::optional<TermKey> SpecialKey(int key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<TermKey>(static_cast<int>(TermKey::F1) + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Up: return TermKey::Up;
    case Qt::Key_Down: return TermKey::Down;
    case Qt::Key_Right: return TermKey::Right;
    case Qt::Key_Left: return TermKey::Left;
    case Qt::Key_Home: return TermKey::Home;
    case Qt::Key_End: return TermKey::End;
    case Qt::Key_Insert: return TermKey::Insert;
    case Qt::Key_Delete: return TermKey::Delete;
    case Qt::Key_PageUp: return TermKey::PageUp;
    case Qt::Key_PageDown: return TermKey::PageDown;
    case Qt::Key_Return: return TermKey::Enter;
    case Qt::Key_Enter: return TermKey::Enter;
    case Qt::Key_Tab: return TermKey::Tab;
    // Qt reports Shift+Tab as Key_Backtab; the Shift still reaches the emulator in the modifiers.
    case Qt::Key_Backtab: return TermKey::Tab;
    case Qt::Key_Backspace: return TermKey::Backspace;
    case Qt::Key_Escape: return TermKey::Escape;
    default: return std::nullopt;
    }
}

unsigned Modifiers(Qt::KeyboardModifiers qt)
{
    unsigned mods = ModNone;
    if (qt & Qt::ShiftModifier) mods |= ModShift;
    if (qt & Qt::AltModifier) mods |= ModAlt;
    if (qt & Qt::ControlModifier) mods |= ModCtrl;
    return mods;
}

}  // namespace

bool PassKeyToEmulator(const QKeyEvent& event, TerminalEmulator& emulator)
{
    const int key = event.key();
    const unsigned mods = Modifiers(event.modifiers());
    // Key_Enter is in both tables, so the keypad must be asked first to get KpEnter. Keypad keys
    // it does not list, such as Home with Num Lock off, fall through to the special keys.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (auto keypad = KeypadKey(key)) {
            emulator.PressKey(*keypad, mods);
            return true;
        }
    }
    // Must come before the text step, since Return, Tab, Backspace and Escape usually carry text
    // as well.
    if (auto special = SpecialKey(key)) {
        emulator.PressKey(*special, mods);
        return true;
    }
    const QString text = event.text();
    if (!text.isEmpty()) {
        // The text may already hold the control character of a Ctrl
        // combination; the emulator applies Ctrl only to a letter.
        for (char32_t ch : text.toUcs4())
            emulator.TypeChar(ch, mods & (ModAlt | ModCtrl));
        return true;
    }
    if ((mods & ModCtrl) && ((key >= Qt::Key_A && key <= Qt::Key_Z) || key == Qt::Key_Space || key == Qt::Key_At)) {
        // Qt's codes for A to Z and @ equal their ASCII values, so the key itself serves as the
        // character. Ctrl+Space goes out as Ctrl+@, the usual notation for NUL.
        const char32_t base = key == Qt::Key_Space ? U'@' : static_cast<char32_t>(key);
        emulator.TypeChar(base, mods);
        return true;
    }
    return false;
}

}  // namespace ulvport
