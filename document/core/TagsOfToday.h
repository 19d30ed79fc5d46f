#pragma once
// Tags of today's pages that the tag matcher of the Parts' time does not know
// or would take for another tag by their first letters (header for head,
// article for a, button for b): they are found by their whole name first.
// Also what such a page needs of the parser besides: the head's end, the
// content that is not text (scripts, style sheets, pictures in SVG or MathML),
// line alignment and font colours.

#include <array>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <optional>
#include <string_view>

#include "document/core/HtmlCodes.h"
#include "document/core/PageBytes.h"

// The tag's name: its text up to white space, '/' or the end.
std::string_view TagNameOf(std::string_view tagText);

// A tag of today: its name (lower case, as the table has it) and role.
struct TodayTag {
    std::string_view name;
    ElementRole role;
};

// Sorted by name. Names with ROLE_NONE are here only so that the tag
// matcher does not take them for the tag their first letters spell.
inline constexpr TodayTag kTodayTags[] = {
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

inline constexpr std::size_t kLongestTodayName = 10;  // "figcaption"

// White space (and any other control byte) or a slash ends a tag name.
inline constexpr bool IsTagNameEnd(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == '/'; }

// A byte of a tag name as an index: a letter 0..25 (either case), 26 for
// the name's end, 27 for anything else.
struct NameCharClasses {
    std::array<std::uint8_t, 256> of{};
    constexpr NameCharClasses()
    {
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            const int lower = c | 0x20;
            of[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(
                IsTagNameEnd(ch) ? 26 : (lower >= 'a' && lower <= 'z' && c < 128) ? lower - 'a' : 27);
        }
    }
};
inline constexpr NameCharClasses kNameCharClasses{};

inline constexpr std::size_t NameCharIndex(std::string_view text, std::size_t i)
{
    return i < text.size() ? kNameCharClasses.of[static_cast<unsigned char>(text[i])] : 26;
}

// The table by first letter: where each letter's names start, the lengths
// they have, and which first three letters (or fewer, with the name's end)
// begin one.
struct TodayTagIndex {
    std::array<std::uint8_t, 27> first{};
    std::array<std::uint16_t, 26> lengths{};  // bit n: a name of n letters
    std::array<std::array<std::uint32_t, 27>, 26> thirds{};  // [first][second]: bit of the third
    constexpr TodayTagIndex()
    {
        std::size_t t = 0;
        for (std::size_t letter = 0; letter < 26; ++letter) {
            first[letter] = static_cast<std::uint8_t>(t);
            for (; t < std::size(kTodayTags) && static_cast<std::size_t>(kTodayTags[t].name[0] - 'a') == letter; ++t) {
                const std::string_view n = kTodayTags[t].name;
                lengths[letter] = static_cast<std::uint16_t>(lengths[letter] | (1u << n.size()));
                thirds[letter][NameCharIndex(n, 1)] |= 1u << NameCharIndex(n, 2);
            }
        }
        first[26] = static_cast<std::uint8_t>(t);
    }
};
inline constexpr TodayTagIndex kTodayTagIndex{};

const TodayTag* FindTodayTagOfLetter(std::string_view tagText, std::size_t letter);

// The tag of today that a tag text names by its whole name; null for every
// other name (those go to the tag matcher). Every tag passes here, and most
// are told apart by their first two letters alone.
inline const TodayTag* FindTodayTag(std::string_view tagText)
{
    const std::size_t letter = NameCharIndex(tagText, 0);
    const std::size_t second = NameCharIndex(tagText, 1);
    if (letter >= 26 || second == 27)
        return nullptr;
    const std::size_t third = second == 26 ? 26 : NameCharIndex(tagText, 2);
    if (third == 27 || (kTodayTagIndex.thirds[letter][second] & (1u << third)) == 0)
        return nullptr;
    return FindTodayTagOfLetter(tagText, letter);
}

// Whether a start tag of this name may stand in the head (so it does not end it).
bool BelongsInHead(ElementType type, std::string_view name);

// The position of the end tag that closes hidden content starting at `p`
// (the '<' of "</name"), or the end of the page. Script and style text ends at
// the first "</script" or "</style"; template, svg and math count the tags
// of their name that open and close inside them.
std::size_t EndOfHiddenContent(const PageBytes& page, std::size_t p, std::string_view name);

// "center", "middle", "right", "left", "justify" (any case); none otherwise.
LineAlign LineAlignFromValue(std::string_view value);

// "#rrggbb", "rrggbb", "#rgb" or one of the sixteen colour names of HTML 3.2
// (and orange): 0xRRGGBB with kHasColour; 0 when the value names none.
std::uint32_t ColourFromValue(std::string_view value);
