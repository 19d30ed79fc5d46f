#include "app/core/SettingsText.h"

#include <climits>
#include <streambuf>

void AsciiLowerInPlace(std::string& text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
}

void AsciiUpperInPlace(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

namespace {

bool IsCSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

} // namespace

long DecimalValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulate towards the sign so that LONG_MIN is reachable.
    long value = 0;
    bool saturated = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (saturated)
            continue;
        if (negative) {
            if (value < (LONG_MIN + digit) / 10) {
                value = LONG_MIN;
                saturated = true;
            } else {
                value = value * 10 - digit;
            }
        } else {
            if (value > (LONG_MAX - digit) / 10) {
                value = LONG_MAX;
                saturated = true;
            } else {
                value = value * 10 + digit;
            }
        }
    }
    return value;
}

int ClampToRange(long value, int lo, int hi)
{
    if (value < lo)
        return lo;
    if (value > hi)
        return hi;
    return static_cast<int>(value);
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string Cut(std::string_view text, std::size_t limit)
{
    return std::string(text.substr(0, limit));
}

std::string_view WithoutLastChar(std::string_view text)
{
    return text.empty() ? text : text.substr(0, text.size() - 1);
}

bool ConfigLineReader::Next(std::string& piece)
{
    piece.clear();
    std::streambuf* buf = m_in.rdbuf();
    if (!buf)
        return false;
    using Traits = std::streambuf::traits_type;
    while (piece.size() < kPieceLimit) {
        const auto got = buf->sbumpc();
        if (Traits::eq_int_type(got, Traits::eof()))
            break;
        char c = Traits::to_char_type(got);
        if (c == '\r' && m_mode == Mode::Text &&
            Traits::eq_int_type(buf->sgetc(), Traits::to_int_type('\n'))) {
            buf->sbumpc();
            c = '\n';
        }
        piece.push_back(c);
        if (c == '\n')
            break;
    }
    return !piece.empty();
}
