#include "document/core/TagsOfToday.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "document/core/HtmlElement.h"
#include "document/core/HtmlLexical.h"

namespace {

struct TodayTag {
    std::string_view name;
    ElementRole role;
};

// Sorted by name. Names with ROLE_NONE are here only so that the tag
// matcher does not take them for the tag their first letters spell.
constexpr TodayTag kTodayTags[] = {
    {"abbr", ROLE_NONE},          {"acronym", ROLE_NONE},      {"area", ROLE_NONE},
    {"article", ROLE_BLOCK},      {"aside", ROLE_BLOCK},       {"audio", ROLE_NONE},
    {"bdi", ROLE_NONE},           {"bdo", ROLE_NONE},          {"bgsound", ROLE_NONE},
    {"button", ROLE_NONE},        {"caption", ROLE_TABLE_CAPTION}, {"del", ROLE_STRIKE_OUT},
    {"details", ROLE_BLOCK},      {"dialog", ROLE_BLOCK},      {"div", ROLE_BLOCK},
    {"embed", ROLE_NONE},         {"fieldset", ROLE_BLOCK},    {"figcaption", ROLE_BLOCK},
    {"figure", ROLE_BLOCK},       {"footer", ROLE_BLOCK},      {"header", ROLE_BLOCK},
    {"hgroup", ROLE_BLOCK},       {"iframe", ROLE_NONE},       {"ins", ROLE_UNDERLINE},
    {"legend", ROLE_BLOCK},       {"main", ROLE_BLOCK},        {"math", ROLE_HIDDEN},
    {"nav", ROLE_BLOCK},          {"optgroup", ROLE_NONE},     {"param", ROLE_NONE},
    {"picture", ROLE_NONE},       {"progress", ROLE_NONE},     {"s", ROLE_STRIKE_OUT},
    {"script", ROLE_HIDDEN},      {"search", ROLE_BLOCK},      {"section", ROLE_BLOCK},
    {"style", ROLE_HIDDEN},       {"summary", ROLE_BLOCK},     {"svg", ROLE_HIDDEN},
    {"table", ROLE_TABLE},        {"td", ROLE_TABLE_CELL},     {"template", ROLE_HIDDEN},
    {"th", ROLE_TABLE_HEADER},    {"tr", ROLE_TABLE_ROW},      {"u", ROLE_UNDERLINE},
};

constexpr std::size_t kLongestTodayName = 10;  // "figcaption"

// Start tags of other names that may stand in the head.
constexpr std::string_view kHeadNames[] = {"meta", "script", "style", "template", "noscript",
                                           "noframes", "bgsound", "basefont", "object"};

bool IsTagNameEnd(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '/'; }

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

std::optional<ElementRole> RoleOfTodayTag(std::string_view name)
{
    if (name.empty() || name.size() > kLongestTodayName)
        return std::nullopt;
    char lower[kLongestTodayName];
    for (std::size_t i = 0; i < name.size(); ++i)
        lower[i] = AsciiLower(name[i]);
    const std::string_view key(lower, name.size());
    const auto it = std::lower_bound(std::begin(kTodayTags), std::end(kTodayTags), key,
                                     [](const TodayTag& t, std::string_view k) { return t.name < k; });
    if (it == std::end(kTodayTags) || it->name != key)
        return std::nullopt;
    return it->role;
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
