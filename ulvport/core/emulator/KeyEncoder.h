// Keys and typed characters -> the bytes each emulation sends. VT100 and the
// arrow and function keys of ANSI go through libvterm, which follows the
// cursor-key and keypad modes the host sets; the rest is encoded here.
#pragma once

#include "ulvport/core/emulator/TermTypes.h"

#include <optional>
#include <string>

namespace ulvport {

constexpr char kDeleteByte = 0x7F;
constexpr char kBackspaceByte = 0x08;

std::string TtyKeyBytes(TermKey key, bool backspaceDelete);
std::string Vt52KeyBytes(TermKey key, bool keypadApplication, bool backspaceDelete);
// The editing keys a PC BBS expects; nullopt for keys it shares with VT100.
std::optional<std::string> AnsiBbsKeyBytes(TermKey key);
// The libvterm key (a VTermKey value) for keys libvterm encodes.
int ToVtermKey(TermKey key);

// A typed character in the emulation's character set; empty when it has no
// byte for it. Ctrl turns letters into control codes, Alt prefixes ESC.
std::string TypedCharBytes(Emulation emulation, char32_t ch, unsigned modifiers);

}  // namespace ulvport
