#pragma once
// Turns a typed or resolved address into the address that is fetched and
// recorded: dot segments removed, and for remote addresses every character
// that could change the host's command line treated.

#include <string>
#include <string_view>

struct NormalizedAddress {
    bool accepted = false;  // false: show `refusal` instead of fetching
    std::string address;    // the normalised text (also filled when refused)
    std::string refusal;    // a message for the user when not accepted
};

// Dot segments ("./", "../", a final "..") are removed from the path only: never
// from the query or the fragment, never climbing above the host, and only when
// they are whole segments. A remote address then loses '"' and '$' and has
// the rest of the shell-unsafe characters, '!' among them, percent-encoded
// (ShellSafeAddress). It is refused when it does not begin with a letter or
// ends up longer than 255 characters. A local address ("file:///...", also
// written "file://localhost/...", which becomes "file:///...") keeps its
// characters: it never reaches the host's shell.
NormalizedAddress NormalizeAddress(std::string_view text);

// The message texts, for callers and tests.
extern const char* const kAddressNotLetterMessage;
extern const char* const kAddressTooLongMessage;
