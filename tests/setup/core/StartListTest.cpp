#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "setup/core/StartList.h"
#include "tests/setup/ScratchDir.h"

namespace ulv::setup {
namespace {

TEST(StartList, MissingListFileGivesNothing)
{
    test::ScratchDir scratch;
    EXPECT_EQ(LoadSetupList(scratch.path()), std::nullopt);
    std::filesystem::create_directory(scratch / "setup.lst");
    EXPECT_EQ(LoadSetupList(scratch.path()), std::nullopt);
}

TEST(StartList, ListIsReadWithTheStartDirectoryBeforeItsNames)
{
    test::ScratchDir scratch;
    test::WriteFile(scratch / "setup.lst", "DEFAULT_INSTALL_DIR: /u\nCOPY_FILE: /a /bin/a\n");
    const std::optional<SetupList> list = LoadSetupList(scratch.path());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->defaultInstallDir, "/u");
    ASSERT_EQ(list->files.size(), 1u);
    EXPECT_EQ(list->files[0].sourcePath, scratch / "a");
}

}  // namespace
}  // namespace ulv::setup
