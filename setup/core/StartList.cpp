/*
 * Finds the working directory and reads the list file in it; both steps answer with nothing on
 * failure, on which the program ends.
 */
#include "setup/core/StartList.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace ulv::setup {

std::optional<std::string> StartDirectory()
{
    std::error_code ec;
    std::string dir = std::filesystem::current_path(ec).string();
    if (ec || dir.empty() || dir.size() > kMaxStartDirLength)
        return std::nullopt;
    return dir;
}

std::optional<SetupList> LoadSetupList(const std::string& startDir)
{
    const std::string path = WithoutTrailingSeparator(startDir) + "/" + kListFileName;
    std::error_code ec;
    // On some platforms a directory opens as a stream without an error, so it is ruled out first.
    if (std::filesystem::is_directory(path, ec))
        return std::nullopt;
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    return ReadSetupList(in, startDir);
}

}  // namespace ulv::setup
