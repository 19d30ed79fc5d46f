#pragma once
// The lexical helpers of the parser: tag-name matching, the attribute reader
// and the four character entities. Case folding touches ASCII letters only.

#include <string>
#include <string_view>

class PageModel;

inline bool IsAsciiLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Handlers work on the tag text after the tag name, without leading spaces.
inline void SkipLeadingSpaces(std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

// 1 when the first name.size() characters of `text` equal `name` (lower
// case) without regard to ASCII case: a prefix test, so "b" matches "blink".
int MatchTagName(std::string_view text, std::string_view name);

// Finds `name` in a tag text and copies its value to `out` (empty when there
// is none). Returns whether the name was found. Edits `tagText` itself: the
// spaces around every '=' are removed, so later reads see the edited text.
// The value passes through the model's scratch buffer, at most 511 characters,
// and comes out decoded (DecodeAttributeValue).
bool GetAttribute(PageModel& model, std::string& tagText, std::string_view name, std::string& out);

// Replaces every character reference of a text run (CharacterReferences.h).
void DecodeEntities(std::string& run);

// An attribute value as it is meant: every character reference replaced by
// its character in UTF-8 (a legacy name without ';' that runs into a letter,
// a digit or '=' stays as written), at most 511 bytes, never ending inside a
// character.
void DecodeAttributeValue(std::string& value);

// The longest prefix of `text` of at most `limit` bytes that does not end
// inside a UTF-8 character.
std::size_t Utf8WholePrefix(std::string_view text, std::size_t limit);
