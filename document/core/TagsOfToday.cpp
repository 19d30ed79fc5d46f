#include "document/core/TagsOfToday.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cstring>
#include <string>

#include "document/core/HtmlElement.h"
#include "document/core/HtmlLexical.h"

namespace {

// Start tags of other names that may stand in the head.
constexpr std::string_view kHeadNames[] = {"meta", "script", "style", "template", "noscript",
                                           "noframes", "bgsound", "basefont", "object"};

bool EqualsLower(std::string_view text, std::string_view lowerName)
{
    return text.size() == lowerName.size() && MatchTagName(text, lowerName) == 1;
}

// Whether a tag named `name` starts at `p` ('<' or "</" given by `end`): the
// name followed by a byte that cannot continue it.
bool TagOfNameAt(const PageBytes& page, std::size_t p, std::string_view name, bool end)
{
    std::size_t q = p + (end ? 2 : 1);
    if (q + name.size() > page.size)
        return false;
    if (!MatchTagName(std::string_view(page.data + q, name.size()), name))
        return false;
    const unsigned char after = page.At(q + name.size());
    return after == 0 || after == '>' || IsTagNameEnd(static_cast<char>(after));
}

// Whether the start tag at `p` ends in "/>".
bool IsSelfClosingAt(const PageBytes& page, std::size_t p, std::size_t& close)
{
    const void* gt = std::memchr(page.data + p, '>', page.size - p);
    close = gt ? static_cast<std::size_t>(static_cast<const char*>(gt) - page.data) : page.size;
    return gt && close > p && page.data[close - 1] == '/';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::string_view TagNameOf(std::string_view tagText)
{
    std::size_t end = 0;
    while (end < tagText.size() && !IsTagNameEnd(tagText[end]))
        ++end;
    return tagText.substr(0, end);
}

const TodayTag* FindTodayTagOfLetter(std::string_view tagText, std::size_t letter)
{
    const TodayTagIndex& index = kTodayTagIndex;
    // The name, if it is no longer than the longest of the table.
    std::size_t length = 0;
    while (length < tagText.size() && !IsTagNameEnd(tagText[length]))
        if (++length > kLongestTodayName)
            return nullptr;
    const std::string_view name = tagText.substr(0, length);
    if ((index.lengths[letter] & (1u << name.size())) == 0)
        return nullptr;
    for (std::size_t t = index.first[letter]; t < index.first[letter + 1]; ++t) {
        const std::string_view candidate = kTodayTags[t].name;
        if (candidate.size() == name.size() && MatchTagName(name, candidate))
            return &kTodayTags[t];
    }
    return nullptr;
}

bool BelongsInHead(ElementType type, std::string_view name)
{
    switch (type) {
    case ELEM_TITLE: case ELEM_BASE: case ELEM_LINK: case ELEM_HTML: case ELEM_HEAD: case ELEM_EMPTY:
        return true;
    case ELEM_UNKNOWN:
        if (!name.empty() && name[0] == '!')
            return true;  // comments and declarations
        return std::any_of(std::begin(kHeadNames), std::end(kHeadNames),
                           [&](std::string_view n) { return EqualsLower(name, n); });
    default:
        return false;
    }
}

std::size_t EndOfHiddenContent(const PageBytes& page, std::size_t p, std::string_view name)
{
    const bool nests = name == "template" || name == "svg" || name == "math";
    int depth = 1;
    while (p < page.size) {
        const void* lt = std::memchr(page.data + p, '<', page.size - p);
        if (!lt)
            return page.size;
        p = static_cast<std::size_t>(static_cast<const char*>(lt) - page.data);
        if (page.At(p + 1) == '/' && TagOfNameAt(page, p, name, true)) {
            if (--depth == 0)
                return p;
        } else if (nests && TagOfNameAt(page, p, name, false)) {
            std::size_t close = p;
            if (!IsSelfClosingAt(page, p, close))
                ++depth;
            p = close;
            continue;
        }
        ++p;
    }
    return page.size;
}

LineAlign LineAlignFromValue(std::string_view value)
{
    if (EqualsLower(value, "center") || EqualsLower(value, "middle"))
        return LINE_ALIGN_CENTER;
    if (EqualsLower(value, "right"))
        return LINE_ALIGN_RIGHT;
    if (EqualsLower(value, "left") || EqualsLower(value, "justify"))
        return LINE_ALIGN_LEFT;
    return LINE_ALIGN_NONE;
}

std::uint32_t ColourFromValue(std::string_view value)
{
    struct Named {
        std::string_view name;
        std::uint32_t rgb;
    };
    static constexpr Named kNames[] = {
        {"black", 0x000000}, {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"grey", 0x808080},
        {"white", 0xFFFFFF}, {"maroon", 0x800000}, {"red", 0xFF0000},    {"purple", 0x800080},
        {"fuchsia", 0xFF00FF}, {"green", 0x008000}, {"lime", 0x00FF00},  {"olive", 0x808000},
        {"yellow", 0xFFFF00}, {"navy", 0x000080},  {"blue", 0x0000FF},   {"teal", 0x008080},
        {"aqua", 0x00FFFF},  {"orange", 0xFFA500},
    };
    for (const Named& n : kNames) {
        if (EqualsLower(value, n.name))
            return kHasColour | n.rgb;
    }
    if (!value.empty() && value[0] == '#')
        value.remove_prefix(1);
    if (value.size() != 6 && value.size() != 3)
        return 0;
    std::uint32_t rgb = 0;
    for (const char c : value) {
        const int digit = HexValue(c);
        if (digit < 0)
            return 0;
        rgb = value.size() == 6 ? (rgb << 4) | static_cast<std::uint32_t>(digit)
                                : (rgb << 8) | static_cast<std::uint32_t>(digit * 17);
    }
    return kHasColour | rgb;
}
