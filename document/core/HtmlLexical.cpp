#include "document/core/HtmlLexical.h"

#include <algorithm>

#include "document/core/PageModel.h"

int MatchTagName(std::string_view text, std::string_view name)
{
    if (text.size() < name.size())
        return 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (AsciiLower(text[i]) != name[i])
            return 0;
    }
    return 1;
}

namespace {

// Removes every space in front of an '=' and every space after one, as if
// " =" and "= " were replaced until none is left; in place, in one pass.
void JoinSpacesAroundEquals(std::string& text)
{
    std::size_t w = 0;
    for (const char c : text) {
        if (c == '=') {
            while (w > 0 && text[w - 1] == ' ')
                --w;
        } else if (c == ' ' && w > 0 && text[w - 1] == '=') {
            continue;
        }
        text[w++] = c;
    }
    text.resize(w);
}

std::size_t FindLowerCased(std::string_view text, std::string_view name)
{
    if (name.empty() || text.size() < name.size())
        return name.empty() ? 0 : std::string_view::npos;
    const auto it = std::search(text.begin(), text.end(), name.begin(), name.end(),
                                [](char a, char b) { return AsciiLower(a) == b; });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

} // namespace

bool GetAttribute(PageModel& model, std::string& tagText, std::string_view name, std::string& out)
{
    out.clear();
    if (tagText.find('=') == std::string::npos)
        return false;
    JoinSpacesAroundEquals(tagText);

    const std::size_t at = FindLowerCased(tagText, name);
    if (at == std::string::npos)
        return false;
    std::size_t p = tagText.find('=', at);
    if (p == std::string::npos)
        return true;  // present without a value
    ++p;
    while (p < tagText.size() && tagText[p] == ' ')
        ++p;

    std::size_t end;
    if (p < tagText.size() && tagText[p] == '"') {
        ++p;
        end = tagText.find('"', p);
    } else {
        end = tagText.find(' ', p);
    }
    if (end == std::string::npos)
        end = tagText.size();
    const std::size_t length = std::min<std::size_t>(end - p, kAttrValueCapacity - 1);
    model.m_attrValue.assign(tagText, p, length);
    DecodeAttributeValue(model.m_attrValue);
    out = model.m_attrValue;
    return true;
}

namespace {

// One of the four entities at the start of `text`: its character and length.
bool MatchEntity(std::string_view text, char& replacement, std::size_t& length)
{
    struct Entity {
        std::string_view text;
        char replacement;
    };
    static constexpr Entity kEntities[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}};
    for (const Entity& entity : kEntities) {
        if (text.substr(0, entity.text.size()) == entity.text) {
            replacement = entity.replacement;
            length = entity.text.size();
            return true;
        }
    }
    return false;
}

constexpr std::size_t kMaxReferenceDigits = 7;  // "1114111", the last code point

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

// "&#ddd;" or "&#xhh;" at the start of `text`: its code point and length.
bool MatchNumericReference(std::string_view text, char32_t& codePoint, std::size_t& length)
{
    if (text.size() < 4 || text[0] != '&' || text[1] != '#')
        return false;
    const bool hex = text[2] == 'x' || text[2] == 'X';
    std::size_t p = hex ? 3 : 2;
    const std::size_t digitsStart = p;
    char32_t value = 0;
    for (int digit; p < text.size() && p - digitsStart < kMaxReferenceDigits && (digit = DigitValue(text[p], hex)) >= 0;
         ++p)
        value = value * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    if (p == digitsStart || p >= text.size() || text[p] != ';')
        return false;
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return false;
    codePoint = value;
    length = p + 1;
    return true;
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

} // namespace

void DecodeEntities(std::string& run)
{
    std::size_t out = 0;
    const std::string_view in(run);
    for (std::size_t i = 0; i < in.size();) {
        char c = in[i];
        std::size_t step = 1;
        if (c == '&')
            MatchEntity(in.substr(i), c, step);
        run[out++] = c;  // never ahead of the read position
        i += step;
    }
    run.resize(out);
}

void DecodeAttributeValue(std::string& value)
{
    if (value.find('&') == std::string::npos)
        return;
    std::string decoded;
    decoded.reserve(value.size());
    const std::string_view in(value);
    for (std::size_t i = 0; i < in.size();) {
        char c = in[i];
        char32_t codePoint = 0;
        std::size_t step = 1;
        if (c == '&' && MatchNumericReference(in.substr(i), codePoint, step))
            AppendUtf8(decoded, codePoint);
        else if (c == '&' && MatchEntity(in.substr(i), c, step))
            decoded += c;
        else
            decoded += c;
        i += step;
    }
    value = std::move(decoded);
}
