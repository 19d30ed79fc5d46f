#pragma once
// The installation disk's list file "setup.lst": the default installation
// directory and the files to copy, read line by line.

#include <cstddef>
#include <istream>
#include <string>
#include <vector>

namespace ulv::setup {

inline constexpr const char* kListFileName = "setup.lst";
inline constexpr std::size_t kMaxListLineLength = 255;
inline constexpr std::size_t kMaxCopyFiles = 50;

struct CopyEntry {
    std::string sourcePath;  // start directory followed directly by the source name
    std::string targetName;  // relative to the installation directory, leading separator
};

struct SetupList {
    std::string defaultInstallDir;
    std::vector<CopyEntry> files;
};

// Names on disks made for DOS use backslashes; here every one becomes "/".
std::string ToSlashSeparators(std::string name);

// The start directory without a trailing separator, so that a name written
// with a leading separator joins it directly.
std::string WithoutTrailingSeparator(std::string dir);

// Applies one line (already cut to kMaxListLineLength, line end removed) to the list.
void ApplyListLine(const std::string& line, const std::string& startDir, SetupList& list);

// Reads the whole list. Longer lines are cut and their remainder dropped; a
// carriage return before the line feed (DOS line ends) is removed.
SetupList ReadSetupList(std::istream& in, const std::string& startDir);

}  // namespace ulv::setup
