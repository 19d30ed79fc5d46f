#pragma once
// The hot list file: one site a line, its address, a space, then its title
// (which may hold spaces). Lines are kept in the file's order.

#include <optional>
#include <string>
#include <vector>

// Every line of the file at `path`, without its line feed, at most 255
// characters each (the rest of a longer line is skipped). Empty when the file
// cannot be read.
std::vector<std::string> ReadHotList(const std::string& path);

// The address of a line: up to its first space, or the whole line.
std::string HotListAddress(const std::string& entry);
// The title of a line: after its first space, or empty.
std::string HotListTitle(const std::string& entry);

// The line for `address`: the first one beginning with the address and a space.
std::optional<std::size_t> FindHotListEntry(const std::vector<std::string>& entries, const std::string& address);

// Appends `entry` and a line feed; false when the file cannot be opened.
bool AppendHotListEntry(const std::string& path, const std::string& entry);

// Writes all `entries` beside the file and renames the result over it, so
// the list is never left half written. False (the file as it was) on failure.
bool RewriteHotList(const std::string& path, const std::vector<std::string>& entries);
