#include "document/core/CharacterReferences.h"

#include <algorithm>
#include <iterator>

namespace {

struct NamedReference {
    std::string_view name;  // as written after '&'
    char32_t first;
    char32_t second;
};

constexpr NamedReference kNamedReferences[] = {
#include "NamedReferenceTable.inc"
};

constexpr std::size_t kLongestName = 32;   // "CounterClockwiseContourIntegral;"
constexpr std::size_t kLongestLegacy = 6;  // the longest name that may lack its ';'

const NamedReference* FindName(std::string_view name)
{
    const auto it = std::lower_bound(std::begin(kNamedReferences), std::end(kNamedReferences), name,
                                     [](const NamedReference& r, std::string_view n) { return r.name < n; });
    return it != std::end(kNamedReferences) && it->name == name ? &*it : nullptr;
}

bool IsAsciiAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The longest name of the table at `text` (after the '&'): the whole word
// with its ';', or else the longest legacy name the word begins with.
ReferenceMatch MatchNamed(std::string_view text, ReferencePlace place)
{
    std::size_t word = 0;
    while (word < text.size() && word < kLongestName && IsAsciiAlphanumeric(text[word]))
        ++word;
    if (word == 0)
        return {};
    if (word < text.size() && text[word] == ';') {
        // The names pages use most, before the search of the whole table.
        static constexpr NamedReference kCommon[] = {
            {"amp;", '&', 0}, {"lt;", '<', 0}, {"gt;", '>', 0}, {"quot;", '"', 0}, {"nbsp;", 0xA0, 0}};
        for (const NamedReference& common : kCommon)
            if (text.substr(0, word + 1) == common.name)
                return {word + 2, common.first, common.second};
        if (const NamedReference* r = FindName(text.substr(0, word + 1)))
            return {word + 2, r->first, r->second};
    }
    for (std::size_t length = std::min(word, kLongestLegacy); length >= 2; --length) {
        const NamedReference* r = FindName(text.substr(0, length));
        if (!r)
            continue;
        if (place == ReferencePlace::Attribute && length < text.size() &&
            (text[length] == '=' || IsAsciiAlphanumeric(text[length])))
            return {};
        return {length + 1, r->first, r->second};
    }
    return {};
}

// What 0x80..0x9F stand for in a numeric reference (Windows-1252); 0 where
// the code is kept.
constexpr char32_t kC1Replacements[32] = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178,
};

int DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "#233" or "#xE9" at `text` (after the '&'), with or without ';'.
ReferenceMatch MatchNumeric(std::string_view text)
{
    const bool hex = text.size() > 1 && (text[1] == 'x' || text[1] == 'X');
    std::size_t p = hex ? 2 : 1;
    const std::size_t digitsStart = p;
    char32_t value = 0;
    for (int digit; p < text.size() && (digit = DigitValue(text[p], hex)) >= 0; ++p) {
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
        value = std::min<char32_t>(value, 0x110000);  // any longer number is out of range all the same
    }
    if (p == digitsStart)
        return {};
    if (p < text.size() && text[p] == ';')
        ++p;
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        value = 0xFFFD;
    else if (value >= 0x80 && value <= 0x9F && kC1Replacements[value - 0x80] != 0)
        value = kC1Replacements[value - 0x80];
    return {p + 1, value, 0};
}

} // namespace

ReferenceMatch MatchCharacterReference(std::string_view text, ReferencePlace place)
{
    if (text.size() < 2 || text[0] != '&')
        return {};
    const std::string_view rest = text.substr(1);
    return rest[0] == '#' ? MatchNumeric(rest) : MatchNamed(rest, place);
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (c & 0x3F));
}

namespace {

// Appends `in` to `out` with every reference decoded.
void AppendDecoded(std::string& out, std::string_view in, ReferencePlace place)
{
    for (std::size_t i = 0; i < in.size();) {
        if (in[i] != '&') {
            const std::size_t next = std::min(in.find('&', i), in.size());
            out.append(in.substr(i, next - i));
            i = next;
            continue;
        }
        const ReferenceMatch match = MatchCharacterReference(in.substr(i), place);
        if (match.length == 0) {
            out += '&';
            ++i;
            continue;
        }
        AppendUtf8(out, match.first);
        if (match.second != 0)
            AppendUtf8(out, match.second);
        i += match.length;
    }
}

} // namespace

void DecodeCharacterReferences(std::string& s, ReferencePlace place)
{
    std::size_t i = s.find('&');
    if (i == std::string::npos)
        return;
    // In place while every character fits where its reference stood (nearly
    // always: "&lt;" is four bytes for one); the rest in a copy otherwise.
    std::size_t out = i;
    std::string bytes;
    while (i < s.size()) {
        if (s[i] != '&') {
            s[out++] = s[i++];
            continue;
        }
        const ReferenceMatch match = MatchCharacterReference(std::string_view(s).substr(i), place);
        if (match.length == 0) {
            s[out++] = s[i++];
            continue;
        }
        bytes.clear();
        AppendUtf8(bytes, match.first);
        if (match.second != 0)
            AppendUtf8(bytes, match.second);
        if (out + bytes.size() > i + match.length) {
            const std::string rest = s.substr(i);
            s.resize(out);
            AppendDecoded(s, rest, place);
            return;
        }
        s.replace(out, bytes.size(), bytes);
        out += bytes.size();
        i += match.length;
    }
    s.resize(out);
}

std::size_t NamedReferenceCount() { return std::size(kNamedReferences); }
