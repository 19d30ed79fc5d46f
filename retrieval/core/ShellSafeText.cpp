#include "retrieval/core/ShellSafeText.h"

#include "retrieval/core/AddressText.h"

namespace {

bool IsNameCharacter(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '.' || c == '-' || c == '_'; }

// Characters that are encoded wherever they appear in quoted host text.
bool MustBeEncoded(unsigned char c)
{
    return c <= 0x20 || c >= 0x7F || c == '"' || c == '$' || c == '`';
}

}  // namespace

bool IsSafeHostFileName(std::string_view name)
{
    if (name.empty() || name.size() > 12 || name[0] == '-' || name[0] == '.')
        return false;
    for (char c : name)
        if (!IsNameCharacter(c))
            return false;
    return true;
}

std::string PercentEncodeByte(unsigned char c)
{
    static const char digits[] = "0123456789ABCDEF";
    return std::string{'%', digits[c >> 4], digits[c & 15]};
}

std::string ShellSafeAddress(std::string_view address)
{
    std::string out;
    out.reserve(address.size());
    for (size_t i = 0; i < address.size(); ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (c == '\\') {
            // Kept only as the escape of a following '!', which the loop then copies.
            const bool escapesBang = i + 1 < address.size() && address[i + 1] == '!';
            out += escapesBang ? std::string("\\") : PercentEncodeByte(c);
        } else if (c == '!') {
            if (out.empty() || out.back() != '\\')
                out += '\\';
            out += '!';
        } else if (MustBeEncoded(c)) {
            out += PercentEncodeByte(c);
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string ShellSafeFormData(std::string_view data)
{
    std::string out;
    out.reserve(data.size());
    for (char ch : data) {
        const auto c = static_cast<unsigned char>(ch);
        if (MustBeEncoded(c) || c == '!' || c == '\\')
            out += PercentEncodeByte(c);
        else
            out += ch;
    }
    return out;
}
