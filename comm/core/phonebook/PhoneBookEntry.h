#pragma once
// One line of the phone book file "phonebk.lst": fixed columns, every field
// left-aligned and padded with spaces.
//
//   0-2 position ".1." or "10."   4-20 name   22-40 phone number
//   42-50 baud   52-60 framing "8-N-1"   62-71 terminal

#include <optional>
#include <string>

namespace phonebook {

constexpr int kMaxEntries = 50;
constexpr std::size_t kMaxLineLength = 149;
constexpr int kShownAtLeast = 12;
constexpr std::size_t kNameTyped = 16;
constexpr std::size_t kPhoneTyped = 18;

struct EntryFields {
    std::string name;      // at most 16 characters
    std::string phone;     // at most 18
    std::string baud;      // "default", "1200", ... "128000"
    std::string framing;   // "8-N-1"
    std::string terminal;  // "ANSI", "TTY", "VT100", "VT52"
};

// ".1." for 1 to 9, "10." from 10 on.
std::string PositionText(int position);
// The line of an empty entry at `position`.
std::string EmptyLine(int position);
// True when any of columns 3 to 41 (the name and the number) is not a space.
bool IsUsedLine(const std::string& line);
// The line's fields, cut of trailing spaces.
EntryFields SplitEntry(const std::string& line);
// A 72-character line of the fields at `position`.
std::string ComposeEntry(int position, const EntryFields& fields);
// The line with its position number replaced.
std::string Renumbered(const std::string& line, int position);
// Digits, "-", "*", "#" and "," only (and not empty).
bool PhoneAcceptable(const std::string& phone);
// The number to dial: the run of dial characters from column 22, when the line
// is longer than 22 characters and the run is not empty.
std::optional<std::string> DialNumber(const std::string& line);
// The comm object's line settings for the entry: the 9-character baud column,
// then the parity letter, data bits and stop bits, comma separated.
std::string LineSettingsText(const std::string& line);

} // namespace phonebook
