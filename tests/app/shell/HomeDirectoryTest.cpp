#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "app/core/FirstStart.h"
#include "app/core/HomeDirectory.h"
#include "tests/support/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder per test; names are relative to it.
class ScratchTree : public ::testing::Test {
protected:
    std::string Make(const std::string& relative) const
    {
        fs::create_directories(m_dir.File(relative));
        return m_dir.File(relative);
    }
    void Write(const std::string& relative, const std::string& text) const { m_dir.Write(relative, text); }
    std::string Path(const std::string& relative) const { return m_dir.File(relative); }
    std::string Read(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testsupport::ScratchDir m_dir{"ulv-home"};
};

} // namespace

using HomeDirectory = ScratchTree;

TEST_F(HomeDirectory, FoundFromEnvironmentInstallerTreeOrDataDirectory)
{
    const std::string tree = Make("apps/ulvane");
    Make("apps/ulvane/home");
    const std::string treeBin = Make("apps/ulvane/bin");
    const std::string packagedBin = Make("usr/bin"); // no home/ beside it
    struct Case {
        HomeDirectoryInputs in;
        std::string expected;
    } cases[] = {
        {{"/srv/u", treeBin, "/x", "/home/me"}, "/srv/u"},
        {{"/srv/u/", "", "", ""}, "/srv/u"},
        {{"", treeBin, "/x", "/home/me"}, tree},
        {{"", treeBin + "/", "", "/home/me"}, tree},
        {{"", packagedBin, "/data", "/home/me"}, "/data/ulvane"},
        {{"", packagedBin, "", "/home/me"}, "/home/me/.local/share/ulvane"},
        {{"", "/bin", "", "/home/me"}, "/home/me/.local/share/ulvane"},
        {{"", "/work/build", "/data/", "/home/me"}, "/data/ulvane"},
        {{"", "/work/build", "relative/data", "/home/me"}, "/home/me/.local/share/ulvane"},
        {{"", "/work/build", "", ""}, "/tmp/.local/share/ulvane"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindHomeDirectory(c.in), c.expected) << c.in.ulvaneHome << " " << c.in.executableDir;
}

TEST_F(HomeDirectory, LongHomeIsKeptWholeAndRefused)
{
    const std::string fits = "/" + std::string(kHomeDirectoryLimit - 1, 'a');
    const std::string tooLong = fits + "b";
    EXPECT_EQ(FindHomeDirectory({tooLong, "", "", ""}), tooLong);
    EXPECT_EQ(HomeDirectoryTooLongMessage(fits), "");
    const std::string message = HomeDirectoryTooLongMessage(tooLong);
    EXPECT_NE(message.find(tooLong), std::string::npos) << message;
    EXPECT_NE(message.find("ULVANE_HOME"), std::string::npos) << message;
    const std::string deepData(200, 'd');
    EXPECT_NE(HomeDirectoryTooLongMessage(FindHomeDirectory({"", "/usr/bin", "/" + deepData, ""})), "");
}

TEST_F(HomeDirectory, PreparingCreatesHomeCacheAndDownloadAndEntersTheCache)
{
    const fs::path before = fs::current_path();
    const fs::path home = Path("nested");
    ASSERT_TRUE(PrepareHomeDirectory(home.string()));
    EXPECT_TRUE(fs::is_directory(home / "home"));
    EXPECT_TRUE(fs::is_directory(home / "cache"));
    EXPECT_TRUE(fs::is_directory(home / "download"));
    EXPECT_EQ(fs::current_path(), fs::canonical(home / "cache"));
    fs::current_path(before);
}

using FirstStart = ScratchTree;

TEST_F(FirstStart, DataDirectoryIsSharedUlvaneBesideBinHoldingTheHomepage)
{
    const std::string bin = Make("usr/bin");
    EXPECT_EQ(InstalledDataDirectory(bin), "");
    Write("usr/share/ulvane/homepage.htm", "<title>x</title>");
    EXPECT_EQ(InstalledDataDirectory(bin), Path("usr/share/ulvane"));
    EXPECT_EQ(InstalledDataDirectory(bin + "/"), Path("usr/share/ulvane"));
    EXPECT_EQ(InstalledDataDirectory(Make("usr/build")), "");
}

TEST_F(FirstStart, NewHomeGetsHomepageAndAgentOnceAndNeverOverwrites)
{
    Write("share/homepage.htm", "<title>Default</title>");
    Write("share/host/ulvagent", "#!/bin/sh\n");
    fs::permissions(Path("share/host/ulvagent"), fs::perms::owner_all);
    const std::string home = Path("xdg/ulvane");

    const std::string agent = FurnishNewHome(home, Path("share"));
    EXPECT_EQ(agent, home + "/home/ulvagent");
    EXPECT_EQ(Read(home + "/home/homepage.htm"), "<title>Default</title>");
    EXPECT_NE(fs::status(agent).permissions() & fs::perms::owner_exec, fs::perms::none);
    const std::string note = FirstStartNote(home, agent);
    EXPECT_NE(note.find(home + "/home/ulvagent"), std::string::npos) << note;

    // A home that already has its home/ is the user's: nothing is copied into it.
    std::ofstream(home + "/home/homepage.htm") << "mine";
    EXPECT_EQ(FurnishNewHome(home, Path("share")), "");
    EXPECT_EQ(Read(home + "/home/homepage.htm"), "mine");
    // Without a data directory (a build tree) nothing happens.
    EXPECT_EQ(FurnishNewHome(Path("other"), ""), "");
    EXPECT_FALSE(fs::exists(Path("other")));
}
