#include "comm/core/phonebook/PhoneBookEntry.h"

#include <cstdio>

namespace phonebook {

namespace {

constexpr std::size_t kNameColumn = 4, kNameWidth = 17;
constexpr std::size_t kPhoneColumn = 22, kPhoneWidth = 19;
constexpr std::size_t kBaudColumn = 42, kBaudWidth = 9;
constexpr std::size_t kFramingColumn = 52, kFramingWidth = 9;
constexpr std::size_t kTerminalColumn = 62, kTerminalWidth = 10;

bool IsDialCharacter(char c)
{
    return (c >= '0' && c <= '9') || c == '-' || c == '*' || c == '#' || c == ',';
}

std::string Column(const std::string& line, std::size_t start, std::size_t width, std::size_t keep)
{
    std::string field = start < line.size() ? line.substr(start, width) : std::string();
    field.erase(field.find_last_not_of(' ') + 1);
    if (field.size() > keep)
        field.resize(keep);
    return field;
}

void Put(std::string& line, std::size_t start, std::size_t width, const std::string& text)
{
    line.replace(start, std::min(width, text.size()), text.substr(0, width));
}

char At(const std::string& line, std::size_t column) { return column < line.size() ? line[column] : ' '; }

} // namespace

std::string PositionText(int position)
{
    char text[16];
    std::snprintf(text, sizeof text, position < 10 ? ".%d." : "%d.", position);
    return text;
}

std::string EmptyLine(int position)
{
    std::string line = PositionText(position);
    line.resize(3, ' ');
    return line + "                                       default   8-N-1     VT100";
}

bool IsUsedLine(const std::string& line)
{
    for (std::size_t column = 3; column <= 41 && column < line.size(); ++column)
        if (line[column] != ' ')
            return true;
    return false;
}

EntryFields SplitEntry(const std::string& line)
{
    return {Column(line, kNameColumn, kNameWidth, 16), Column(line, kPhoneColumn, kPhoneWidth, 18),
            Column(line, kBaudColumn, kBaudWidth, 8), Column(line, kFramingColumn, kFramingWidth, 8),
            Column(line, kTerminalColumn, kTerminalWidth, 9)};
}

std::string ComposeEntry(int position, const EntryFields& fields)
{
    std::string line(kTerminalColumn + kTerminalWidth, ' ');
    Put(line, 0, 3, PositionText(position));
    Put(line, kNameColumn, kNameTyped, fields.name);
    Put(line, kPhoneColumn, kPhoneTyped, fields.phone);
    Put(line, kBaudColumn, kBaudWidth, fields.baud);
    Put(line, kFramingColumn, kFramingWidth, fields.framing);
    Put(line, kTerminalColumn, kTerminalWidth, fields.terminal);
    return line;
}

std::string Renumbered(const std::string& line, int position)
{
    std::string renumbered = line;
    if (renumbered.size() < 3)
        renumbered.resize(3, ' ');
    std::string number = PositionText(position);
    number.resize(3, ' ');
    renumbered.replace(0, 3, number);
    return renumbered;
}

bool PhoneAcceptable(const std::string& phone)
{
    if (phone.empty())
        return false;
    for (char c : phone)
        if (!IsDialCharacter(c))
            return false;
    return true;
}

std::optional<std::string> DialNumber(const std::string& line)
{
    if (line.size() <= kPhoneColumn)
        return std::nullopt;
    std::size_t end = kPhoneColumn;
    while (end < line.size() && IsDialCharacter(line[end]))
        ++end;
    if (end == kPhoneColumn)
        return std::nullopt;
    return line.substr(kPhoneColumn, end - kPhoneColumn);
}

std::string LineSettingsText(const std::string& line)
{
    std::string baud = kBaudColumn < line.size() ? line.substr(kBaudColumn, kBaudWidth) : std::string();
    baud.resize(kBaudWidth, ' ');
    return baud + "," + At(line, 54) + "," + At(line, 52) + "," + At(line, 56);
}

} // namespace phonebook
