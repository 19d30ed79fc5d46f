#pragma once
// Small text tests shared by the address and cache code. ASCII only: the
// locale never changes what counts as a letter here.

#include <string>
#include <string_view>

inline bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (AsciiLower(text[i]) != AsciiLower(prefix[i]))
            return false;
    return true;
}

// Every address that does not begin with "file:///" goes to the host.
inline bool IsLocalAddress(std::string_view address) { return StartsWithNoCase(address, "file:///"); }

// Longest address and command line the program keeps.
constexpr size_t kMaxAddressLength = 255;
