#include "document/core/HtmlLexical.h"

#include <algorithm>

#include "document/core/CharacterReferences.h"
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
    // Most tags have no space beside their '=' (and none is left after the
    // first read of a tag): find the first one before writing anything.
    std::size_t first = text.find('=');
    while (first != std::string::npos) {
        if ((first > 0 && text[first - 1] == ' ') || (first + 1 < text.size() && text[first + 1] == ' '))
            break;
        first = text.find('=', first + 1);
    }
    if (first == std::string::npos)
        return;
    // Everything before the space in front of that '=' (or before the '='
    // itself) stays where it is.
    std::size_t w = first;
    for (std::size_t r = first; r < text.size(); ++r) {
        const char c = text[r];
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
    const std::size_t last = text.size() - name.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if (AsciiLower(text[at]) != name[0])
            continue;
        std::size_t i = 1;
        while (i < name.size() && AsciiLower(text[at + i]) == name[i])
            ++i;
        if (i == name.size())
            return at;
    }
    return std::string_view::npos;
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
    const std::size_t length =
        Utf8WholePrefix(std::string_view(tagText).substr(p, end - p), kAttrValueCapacity - 1);
    model.m_attrValue.assign(tagText, p, length);
    DecodeAttributeValue(model.m_attrValue);
    out = model.m_attrValue;
    return true;
}

void DecodeEntities(std::string& run) { DecodeCharacterReferences(run, ReferencePlace::Text); }

void DecodeAttributeValue(std::string& value)
{
    if (value.find('&') == std::string::npos)
        return;  // nothing to decode, and the value is within its limit already
    DecodeCharacterReferences(value, ReferencePlace::Attribute);
    value.resize(Utf8WholePrefix(value, kAttrValueCapacity - 1));
}

std::size_t Utf8WholePrefix(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    std::size_t cut = limit;
    // Back over continuation bytes to the start of the character that does not fit.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80 && limit - cut < 3)
        --cut;
    return cut;
}
