/*
 * Turns the typed directory into a finished path, creates the directory tree and maps target names
 * into it. The dialog text passes IsUsableInstallDir and FinishInstallDir, CreateInstallTree then
 * makes the folders, and DestinationPath joins the directory with a name from the list. Joining
 * relies on the target name bringing its own leading "/".
 */
#include "setup/core/InstallDir.h"

#include <filesystem>
#include <system_error>

#include "setup/core/SetupList.h"

namespace ulv::setup {
namespace {

// Compares whole segments between separators, so "/a/../b" is caught while "/a..b" passes.
bool HasParentSegment(const std::string& name)
{
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        if (name.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

void CreateDirectoryQuietly(const std::string& path)
{
    std::error_code ignored;
    std::filesystem::create_directory(path, ignored);
}

}  // namespace

bool IsUsableInstallDir(const std::string& typed)
{
    return typed.find_first_not_of(" \t") != std::string::npos;
}

std::string FinishInstallDir(std::string typed, const std::string& userHome)
{
    if (typed.size() > kMaxPathLength)
        typed.resize(kMaxPathLength);
    // With the home "/home/u/", "~/x" becomes "/home/u/x" and gets its closing "/" below. "~bob"
    // is kept as typed.
    if (!userHome.empty() && (typed == "~" || typed.starts_with("~/")))
        typed = WithoutTrailingSeparator(userHome) + typed.substr(1);
    if (typed.empty() || typed.back() != '/')
        typed.push_back('/');
    return typed;
}

// create_directory makes one level at a time, so parents come first: "/opt/ulv/" creates "/opt",
// then "/opt/ulv", then the three subfolders.
void CreateInstallTree(const std::string& installDir)
{
    // The closing "/" is made sure of here, so the subfolders land inside
    // the directory even when a caller passes it without one.
    const std::string root =
        installDir.empty() || installDir.back() == '/' ? installDir : installDir + "/";
    // The root itself needs no creating, so the first separator is skipped.
    for (std::size_t pos = root.find('/', 1); pos != std::string::npos; pos = root.find('/', pos + 1))
        CreateDirectoryQuietly(root.substr(0, pos));
    for (const char* sub : {"bin", "home", "download"})
        CreateDirectoryQuietly(root + sub);
}

std::optional<std::string> DestinationPath(const std::string& installDir, const std::string& targetName)
{
    if (targetName.empty() || targetName.front() != '/')
        return std::nullopt;
    // A name made only of separators would denote the directory itself rather than a file in it.
    if (targetName.find_first_not_of('/') == std::string::npos || HasParentSegment(targetName))
        return std::nullopt;
    std::string path = WithoutTrailingSeparator(installDir) + targetName;
    if (path.size() > kMaxPathLength)
        return std::nullopt;
    return path;
}

}  // namespace ulv::setup
