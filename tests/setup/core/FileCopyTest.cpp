#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "setup/core/FileCopy.h"
#include "tests/setup/ScratchDir.h"

namespace ulv::setup {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

TEST(CopyBuffer, AsLargeAsTheFileButAtMostTheLimit)
{
    EXPECT_EQ(AllocateCopyBuffer(0).size(), 1u);
    EXPECT_EQ(AllocateCopyBuffer(100).size(), 100u);
    EXPECT_EQ(AllocateCopyBuffer(kCopyBufferLimit).size(), kCopyBufferLimit);
    EXPECT_EQ(AllocateCopyBuffer(200 * 1024).size(), 65280u);
}

TEST(FileCopy, FileOfSeveralBuffersCopiesIntact)
{
    ScratchDir scratch;
    const std::string bytes = test::PatternBytes(200 * 1024);
    WriteFile(scratch / "big", bytes);
    ASSERT_TRUE(CopyFileContents(scratch / "big", scratch / "copy"));
    EXPECT_TRUE(ReadFile(scratch / "copy") == bytes);
}

TEST(FileCopy, ExistingLongerDestinationIsTruncated)
{
    ScratchDir scratch;
    WriteFile(scratch / "new", "short");
    WriteFile(scratch / "old", std::string(5000, 'o'));
    ASSERT_TRUE(CopyFileContents(scratch / "new", scratch / "old"));
    EXPECT_EQ(ReadFile(scratch / "old"), "short");
}

TEST(FileCopy, EmptySourceGivesEmptyDestination)
{
    ScratchDir scratch;
    WriteFile(scratch / "empty", "");
    ASSERT_TRUE(CopyFileContents(scratch / "empty", scratch / "copy"));
    EXPECT_TRUE(fs::is_regular_file(scratch / "copy"));
    EXPECT_EQ(fs::file_size(scratch / "copy"), 0u);
}

TEST(FileCopy, UnreadableSourceCreatesNothing)
{
    ScratchDir scratch;
    fs::create_directory(scratch / "dir");
    for (const char* source : {"missing", "dir"}) {
        EXPECT_FALSE(CopyFileContents(scratch / source, scratch / "copy")) << source;
        EXPECT_FALSE(fs::exists(scratch / "copy")) << source;
    }
}

TEST(FileCopy, UnwritableDestinationFails)
{
    ScratchDir scratch;
    WriteFile(scratch / "a", "a");
    fs::create_directory(scratch / "dir");
    EXPECT_FALSE(CopyFileContents(scratch / "a", scratch / "nodir/a"));
    EXPECT_FALSE(CopyFileContents(scratch / "a", scratch / "dir"));
}

TEST(FileCopy, ProgramStaysExecutable)
{
    ScratchDir scratch;
    WriteFile(scratch / "prog", "#!/bin/sh\n");
    WriteFile(scratch / "text", "text");
    fs::permissions(scratch / "prog", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(scratch / "text", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(CopyFileContents(scratch / "prog", scratch / "prog.copy"));
    ASSERT_TRUE(CopyFileContents(scratch / "text", scratch / "text.copy"));
    EXPECT_NE(fs::status(scratch / "prog.copy").permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(fs::status(scratch / "text.copy").permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST(InstallFile, DestinationOutsideTheInstallationDirectoryIsSkipped)
{
    ScratchDir scratch;
    WriteFile(scratch / "src", "payload");
    fs::create_directories(scratch / "inst/home");
    const std::string installDir = scratch / "inst/";
    EXPECT_FALSE(InstallFile({scratch / "src", "/../escaped"}, installDir));
    EXPECT_FALSE(InstallFile({scratch / "src", "/home/../../escaped"}, installDir));
    EXPECT_FALSE(InstallFile({scratch / "src", "home/escaped"}, installDir));
    EXPECT_FALSE(fs::exists(scratch / "escaped"));
    EXPECT_FALSE(fs::exists(scratch / "insthome"));
    EXPECT_TRUE(InstallFile({scratch / "src", "/home/kept"}, installDir));
    EXPECT_EQ(ReadFile(scratch / "inst/home/kept"), "payload");
}

TEST(InstallFile, SourcePathPastTheLimitIsSkipped)
{
    ScratchDir scratch;
    fs::create_directories(scratch / "inst/home");
    const std::string longName(150, 'n');
    WriteFile(scratch / longName, "x");
    EXPECT_FALSE(InstallFile({scratch / longName, "/home/x"}, scratch / "inst/"));
}

}  // namespace
}  // namespace ulv::setup
