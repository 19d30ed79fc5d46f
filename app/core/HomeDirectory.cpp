#include "app/core/HomeDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool EnsureDirectory(const fs::path& dir)
{
    std::error_code ec;
    if (fs::is_directory(dir, ec))
        return true;
    return fs::create_directories(dir, ec) || fs::is_directory(dir, ec);
}

// A bin directory counts as an installed tree only when its parent holds the
// tree's home/: /usr/bin never makes /usr the home.
bool IsInstallerTreeBin(const fs::path& dir)
{
    if (dir.filename() != "bin" || !dir.has_parent_path() || dir.parent_path() == dir.root_path())
        return false;
    std::error_code ec;
    return fs::is_directory(dir.parent_path() / "home", ec);
}

} // namespace

std::string FindHomeDirectory(const HomeDirectoryInputs& in)
{
    std::string home;
    const fs::path exeDir = WithoutTrailingSlashes(in.executableDir);
    if (!in.ulvaneHome.empty()) {
        home = in.ulvaneHome;
    } else if (!in.executableDir.empty() && IsInstallerTreeBin(exeDir)) {
        home = exeDir.parent_path().string();
    } else if (!in.xdgDataHome.empty() && in.xdgDataHome.front() == '/') {
        // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
        home = WithoutTrailingSlashes(in.xdgDataHome) + "/ulvane";
    } else {
        home = (in.userHome.empty() ? std::string("/tmp") : in.userHome) + "/.local/share/ulvane";
    }
    return WithoutTrailingSlashes(home);
}

std::string HomeDirectoryTooLongMessage(const std::string& home)
{
    if (home.size() <= kHomeDirectoryLimit)
        return {};
    return "The home directory\n" + home + "\nis longer than " + std::to_string(kHomeDirectoryLimit)
           + " characters.\nSet ULVANE_HOME to a shorter directory and start Ulvane again.";
}

bool PrepareHomeDirectory(const std::string& home)
{
    EnsureDirectory(home);
    EnsureDirectory(fs::path(home) / "home");
    // The terminal's downloads never go anywhere else (least of all the cache).
    EnsureDirectory(fs::path(home) / "download");
    const fs::path cache = fs::path(home) / "cache";
    if (!EnsureDirectory(cache))
        return false;
    std::error_code ec;
    fs::current_path(cache, ec);
    return !ec;
}

HomeDirectoryInputs CurrentHomeDirectoryInputs()
{
    HomeDirectoryInputs in;
    in.ulvaneHome = Env("ULVANE_HOME");
    in.xdgDataHome = Env("XDG_DATA_HOME");
    in.userHome = Env("HOME");
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec)
        in.executableDir = exe.parent_path().string();
    return in;
}
