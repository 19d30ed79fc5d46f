#pragma once
// Splits a command line into program and arguments without a shell: words
// are separated by blanks; "..." keeps blanks inside one word, and within
// quotes \" and \\ stand for a quote and a backslash. Nothing else is special.

#include <optional>
#include <string>
#include <vector>

namespace ulvport {

// nullopt for an unterminated quote or an empty command.
std::optional<std::vector<std::string>> SplitCommandLine(const std::string& command);

} // namespace ulvport
