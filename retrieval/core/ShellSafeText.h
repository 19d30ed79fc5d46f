#pragma once
// What may be typed into the user's shell on the host. Addresses travel inside
// double quotes; cache file names travel bare. Everything here makes sure that
// neither can end the quote, start a substitution or a second command.

#include <string>
#include <string_view>

// The longest cache file name the naming rules give: an 8.3 name, or one
// numbered by the 16-bit counter, "html65535.htm".
constexpr size_t kMaxCacheNameLength = 13;

// A cache file name that can be typed bare: letters, digits, '.', '-' and '_',
// at least one character, not beginning with '-' or '.', at most
// kMaxCacheNameLength characters.
bool IsSafeHostFileName(std::string_view name);

// "%XX" with upper-case hexadecimal digits.
std::string PercentEncodeByte(unsigned char c);

// A remote address made safe inside double quotes in sh, bash, ksh, csh and
// zsh, interactive or not: '"', '$', '`', '\', '!', control characters, space
// and bytes from 128 on are percent-encoded. A '!' is never typed as itself:
// interactive shells expand history at it, and its usual escape "\!" keeps
// its backslash inside double quotes in bash, dash and ksh (tcsh and zsh drop
// it). A "\!" in the address is taken as '!', the way it is written for such
// a shell. Applied to text that is already safe it changes nothing.
std::string ShellSafeAddress(std::string_view address);

// Form data made safe inside double quotes: the same characters are
// percent-encoded (a backslash always is), so the server decodes exactly what
// was meant.
std::string ShellSafeFormData(std::string_view data);

// An address that would reach the host program as one of its options
// ("-cfg=...") or as nothing at all.
inline bool BeginsLikeAnOption(std::string_view address)
{
    return address.empty() || !((address[0] >= 'A' && address[0] <= 'Z') || (address[0] >= 'a' && address[0] <= 'z'));
}
