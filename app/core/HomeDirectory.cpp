#include "app/core/HomeDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kPathLimit = 127;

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
} // namespace

std::string FindHomeDirectory(const HomeDirectoryInputs& in)
{
    std::string home;
    if (!in.ulvaneHome.empty()) {
        home = in.ulvaneHome;
    } else {
        fs::path exeDir = WithoutTrailingSlashes(in.executableDir);
        if (!in.executableDir.empty() && exeDir.filename() == "bin" && exeDir.has_parent_path()
            && exeDir.parent_path() != exeDir.root_path()) {
            home = exeDir.parent_path().string();
        } else if (!in.xdgDataHome.empty()) {
            home = in.xdgDataHome + "/ulvane";
        } else {
            home = (in.userHome.empty() ? std::string("/tmp") : in.userHome) + "/.local/share/ulvane";
        }
    }
    home = WithoutTrailingSlashes(home);
    if (home.size() > kPathLimit)
        home.resize(kPathLimit);
    return home;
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
