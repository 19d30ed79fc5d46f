#pragma once
// Where the host stands, judged from the last bytes it sent: at a login
// dialogue, silent, or (anything else) at a shell. Nothing is typed to find
// out, so the judgement costs nothing on the line; a fetch types only when
// the host is at a shell.

#include <string>

enum class HostStanding {
    AtShell,
    AtLogin,  // "login:", "Username:" or "Password:" last, or "Login incorrect"
    Silent,   // nothing has come since the line was opened
};

// `recent` is the tail of what the line brought (escapes and all).
HostStanding JudgeHostStanding(const std::string& recent, bool heardFromHost);

// The last line of `recent` as a person reads it on the screen: escape
// sequences and control characters gone, carriage returns ending lines too,
// trailing blanks removed.
std::string LastShownLine(const std::string& recent);
