#pragma once
// The installation directory: the text typed in the dialog, the tree created
// below it, and where a listed file lands in it.

#include <cstddef>
#include <optional>
#include <string>

namespace ulv::setup {

// Longest path taken for the installation directory field and for any file copied.
inline constexpr std::size_t kMaxPathLength = 127;

// An empty field would install into the root directory; the dialog keeps asking instead.
bool IsUsableInstallDir(const std::string& typed);

// The typed directory cut to kMaxPathLength, a leading "~" standing for the
// user's home directory, ending in exactly one added "/" unless it has one.
std::string FinishInstallDir(std::string typed, const std::string& userHome);

// Creates every directory along installDir (with or without its closing "/"),
// then its bin, home and download.
// Failures are ignored: the copies into a missing directory fail later on their own.
void CreateInstallTree(const std::string& installDir);

// installDir (without its closing "/") followed by the target name, or nothing
// when the result would not lie inside installDir (no leading separator, a ".."
// segment, no name at all) or would pass kMaxPathLength.
std::optional<std::string> DestinationPath(const std::string& installDir, const std::string& targetName);

}  // namespace ulv::setup
