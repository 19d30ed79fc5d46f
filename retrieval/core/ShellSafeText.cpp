/*
 * Checks cache file names against a set of allowed characters, and percent-encodes addresses and
 * form data for use inside double quotes. Both encoders send their bytes through AppendEncoded;
 * they differ only in how they treat a backslash before '!'.
 */
#include "retrieval/core/ShellSafeText.h"

#include "retrieval/core/AddressText.h"

namespace {

bool IsNameCharacter(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '.' || c == '-' || c == '_'; }

// Characters that are encoded wherever they appear in quoted host text.
bool MustBeEncoded(unsigned char c)
{
    // '%' is not in this list, so an existing "%20" is not encoded a second time.
    return c <= 0x20 || c >= 0x7F || c == '"' || c == '$' || c == '`' || c == '\\' || c == '!';
}

void AppendEncoded(std::string& out, unsigned char c)
{
    if (MustBeEncoded(c))
        out += PercentEncodeByte(c);
    else
        out += static_cast<char>(c);
}

}  // namespace

bool IsSafeHostFileName(std::string_view name)
{
    if (name.empty() || name.size() > kMaxCacheNameLength || name[0] == '-' || name[0] == '.')
        return false;
    for (char c : name)
        if (!IsNameCharacter(c))
            return false;
    return true;
}

std::string PercentEncodeByte(unsigned char c)
{
    static const char digits[] = "0123456789ABCDEF";
    // The high four bits give the first digit and the low four the second: '!' is 33, so 2 and 1,
    // "%21".
    return std::string{'%', digits[c >> 4], digits[c & 15]};
}

std::string ShellSafeAddress(std::string_view address)
{
    std::string out;
    out.reserve(address.size());
    for (size_t i = 0; i < address.size(); ++i) {
        // In "a\!b" the backslash is dropped and the '!' encoded on the next round, giving
        // "a%21b". A backslash before anything else, or at the end, becomes "%5C".
        const bool escapesBang = address[i] == '\\' && i + 1 < address.size() && address[i + 1] == '!';
        if (!escapesBang)
            AppendEncoded(out, static_cast<unsigned char>(address[i]));
    }
    return out;
}

std::string ShellSafeFormData(std::string_view data)
{
    std::string out;
    out.reserve(data.size());
    for (char c : data)
        AppendEncoded(out, static_cast<unsigned char>(c));
    return out;
}
