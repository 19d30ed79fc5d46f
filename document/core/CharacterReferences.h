#pragma once
// Character references as the HTML standard reads them: every named
// reference of its table (document/core/data/named-references.txt, the legacy
// ones also without their ';') and numeric ones in decimal ("&#233;") or hex
// ("&#xE9;"), the ';' optional. Characters come out in UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

enum class ReferencePlace {
    Text,       // page text, titles, option and text-area text
    Attribute,  // a legacy name without ';' before '=' or a letter or digit stays as written
};

// The reference at the start of `text` (which begins with '&'): how many bytes
// it takes and its characters, or 0 when no reference starts there.
struct ReferenceMatch {
    std::size_t length = 0;
    char32_t first = 0;
    char32_t second = 0;  // a few names stand for two characters
};
ReferenceMatch MatchCharacterReference(std::string_view text, ReferencePlace place);

// Replaces every reference in `s`, in one pass.
void DecodeCharacterReferences(std::string& s, ReferencePlace place);

void AppendUtf8(std::string& out, char32_t c);

// The number of named references in the table (2231 in the standard's list).
std::size_t NamedReferenceCount();
