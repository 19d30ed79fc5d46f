#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "app/core/HomeDirectory.h"

namespace fs = std::filesystem;

TEST(HomeDirectory, FoundFromEnvironmentInstalledTreeOrDataDirectory)
{
    struct Case {
        HomeDirectoryInputs in;
        std::string expected;
    } cases[] = {
        {{"/srv/u", "/opt/ulvane/bin", "/x", "/home/me"}, "/srv/u"},
        {{"/srv/u/", "", "", ""}, "/srv/u"},
        {{"", "/opt/apps/ulvane/bin", "/x", "/home/me"}, "/opt/apps/ulvane"},
        {{"", "/opt/apps/ulvane/bin/", "", "/home/me"}, "/opt/apps/ulvane"},
        {{"", "/bin", "", "/home/me"}, "/home/me/.local/share/ulvane"},
        {{"", "/work/build", "/data", "/home/me"}, "/data/ulvane"},
        {{"", "/work/build", "", "/home/me"}, "/home/me/.local/share/ulvane"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindHomeDirectory(c.in), c.expected) << c.in.ulvaneHome << " " << c.in.executableDir;
    EXPECT_EQ(FindHomeDirectory({std::string(300, 'a'), "", "", ""}).size(), 127u);
}

TEST(HomeDirectory, PreparingCreatesHomeCacheAndDownloadAndEntersTheCache)
{
    const fs::path before = fs::current_path();
    const fs::path home = fs::temp_directory_path() / ("ulv-home-" + std::to_string(::getpid())) / "nested";
    fs::remove_all(home.parent_path());
    ASSERT_TRUE(PrepareHomeDirectory(home.string()));
    EXPECT_TRUE(fs::is_directory(home / "home"));
    EXPECT_TRUE(fs::is_directory(home / "cache"));
    EXPECT_TRUE(fs::is_directory(home / "download"));
    EXPECT_EQ(fs::current_path(), fs::canonical(home / "cache"));
    fs::current_path(before);
    fs::remove_all(home.parent_path());
}
