#include "browse/core/FormEncoding.h"

namespace {

constexpr std::string_view kEncodedPunctuation = "!\"#$%&'()+,-/:;<=>?[\\]^`{|}~";

bool IsEncoded(char c)
{
    return c == '\t' || c == '\n' || c == '\r' || kEncodedPunctuation.find(c) != std::string_view::npos;
}

} // namespace

std::string EncodeFormValue(std::string_view text)
{
    static const char kHexDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ') {
            out += '+';
        } else if (IsEncoded(c)) {
            out += '%';
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 15];
        } else {
            out += c;
        }
    }
    return out;
}
