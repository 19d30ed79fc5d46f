#include "app/core/FirstStart.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kHomepage = "homepage.htm";
constexpr const char* kAgent = "host/ulvagent";

} // namespace

std::string InstalledDataDirectory(const std::string& executableDir)
{
    fs::path dir = executableDir;
    if (dir.filename().empty())
        dir = dir.parent_path();
    if (dir.filename() != "bin")
        return {};
    const fs::path data = dir.parent_path() / "share" / "ulvane";
    std::error_code ec;
    return fs::is_regular_file(data / kHomepage, ec) ? data.string() : std::string();
}

std::string FurnishNewHome(const std::string& home, const std::string& dataDir)
{
    if (dataDir.empty())
        return {};
    const fs::path userFiles = fs::path(home) / "home";
    std::error_code ec;
    if (fs::exists(userFiles, ec) || !fs::create_directories(userFiles, ec))
        return {};
    const fs::path data = dataDir;
    fs::copy_file(data / kHomepage, userFiles / kHomepage, fs::copy_options::skip_existing, ec);
    const fs::path agent = userFiles / fs::path(kAgent).filename();
    if (!fs::copy_file(data / kAgent, agent, fs::copy_options::skip_existing, ec))
        return {};
    return agent.string();
}

std::string FirstStartNote(const std::string& home, const std::string& agentCopy)
{
    return "Ulvane keeps its files in\n" + home + "\n\nThe host agent for your shell account is\n" + agentCopy
           + "\nCopy it to the account as the homepage and Help tell.";
}
