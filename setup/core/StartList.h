#pragma once
// Finding the start directory and its list file when the program starts.

#include <optional>
#include <string>

#include "setup/core/SetupList.h"

namespace ulv::setup {

// Longest start directory the program accepts; a deeper one ends it at once.
inline constexpr std::size_t kMaxStartDirLength = 127;

std::optional<std::string> StartDirectory();

// The list read from "setup.lst" in startDir, or nothing when it cannot be opened.
std::optional<SetupList> LoadSetupList(const std::string& startDir);

}  // namespace ulv::setup
