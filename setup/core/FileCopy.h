#pragma once
// Copying one listed file into the installation directory.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "setup/core/SetupList.h"

namespace ulv::setup {

inline constexpr std::size_t kCopyBufferLimit = 65280;

// A buffer as large as the file but at most kCopyBufferLimit bytes; when that
// much memory cannot be had, the largest block that can. Empty when none can.
std::vector<char> AllocateCopyBuffer(std::uintmax_t fileSize);

// Copies a regular file byte for byte, creating the destination or truncating
// it when it exists. The destination becomes executable where the source is.
// False when the source cannot be read or the destination cannot be written.
bool CopyFileContents(const std::string& sourcePath, const std::string& destinationPath);

// Copies one entry of the list; an entry whose destination would land outside
// installDir, or whose paths are too long, is skipped like an unwritable file.
bool InstallFile(const CopyEntry& entry, const std::string& installDir);

}  // namespace ulv::setup
