/*
 * Loads setup lists from disk, where LoadSetupList looks for setup.lst in the start directory. Two
 * tests write that directory themselves. The last one reads the list below ULV_SOURCE_DIR and pins
 * its default directory, file order and names, so a change to that list has to be made here as
 * well.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "setup/core/StartList.h"
#include "tests/setup/SetupTestFiles.h"

namespace ulv::setup {
namespace {

TEST(StartList, MissingListFileGivesNothing)
{
    test::ScratchDir scratch;
    EXPECT_EQ(LoadSetupList(scratch.path()), std::nullopt);
    // A directory of that name gives nullopt too, not an empty list.
    std::filesystem::create_directory(scratch.File("setup.lst"));
    EXPECT_EQ(LoadSetupList(scratch.path()), std::nullopt);
}

TEST(StartList, ListIsReadWithTheStartDirectoryBeforeItsNames)
{
    test::ScratchDir scratch;
    test::WriteFile(scratch.File("setup.lst"), "DEFAULT_INSTALL_DIR: /u\nCOPY_FILE: /a /bin/a\n");
    const std::optional<SetupList> list = LoadSetupList(scratch.path());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->defaultInstallDir, "/u");
    ASSERT_EQ(list->files.size(), 1u);
    EXPECT_EQ(list->files[0].sourcePath, scratch.File("a"));
}

}  // namespace
}  // namespace ulv::setup

namespace ulv::setup {
namespace {

// The list that ships with the installer installs the browser, its homepage
// and the host agent into the tree the browser takes as its home.
TEST(ShippedList, InstallsProgramHomepageAndAgent)
{
    const char* sourceDir = std::getenv("ULV_SOURCE_DIR");
    // The variable must be set by whoever runs the test; stopping here keeps a null pointer out of
    // the std::string below.
    ASSERT_TRUE(sourceDir);
    const std::string disk = std::string(sourceDir) + "/setup";
    const std::optional<SetupList> list = LoadSetupList(disk);
    ASSERT_TRUE(list);
    // Loading leaves the ~ as written.
    EXPECT_EQ(list->defaultInstallDir, "~/ulvane");
    ASSERT_EQ(list->files.size(), 3u);
    EXPECT_EQ(list->files[0].sourcePath, disk + "/ulvane");
    EXPECT_EQ(list->files[0].targetName, "/bin/ulvane");
    EXPECT_EQ(list->files[1].sourcePath, disk + "/homepage.htm");
    EXPECT_EQ(list->files[1].targetName, "/home/homepage.htm");
    EXPECT_EQ(list->files[2].sourcePath, disk + "/ulvagent");
    EXPECT_EQ(list->files[2].targetName, "/home/ulvagent");
}

}  // namespace
}  // namespace ulv::setup
