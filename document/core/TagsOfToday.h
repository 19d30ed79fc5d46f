#pragma once
// Tags of today's pages that the tag matcher of the Parts' time does not know
// or would take for another tag by their first letters (header for head,
// article for a, button for b): they are found by their whole name first.
// Also what such a page needs of the parser besides: the head's end, the
// content that is not text (scripts, style sheets, pictures in SVG or MathML),
// line alignment and font colours.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "document/core/HtmlCodes.h"
#include "document/core/PageBytes.h"

// The tag's name: its text up to white space, '/' or the end.
std::string_view TagNameOf(std::string_view tagText);

// The role of a tag whose whole name is one of today's tags; none for every
// other name (those go to the tag matcher).
std::optional<ElementRole> RoleOfTodayTag(std::string_view name);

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
