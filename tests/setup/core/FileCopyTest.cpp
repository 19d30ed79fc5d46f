/*
 * Copies real files in scratch directories and checks what arrives. CopyFileContents is tried on
 * plain paths, for content, failures and the execute permission. InstallFile takes a source path
 * with a target name and an installation directory, and must refuse names that would lead out of
 * that directory as well as source paths that are too long. Both report through a bool, so the
 * tests also look at the disk for leftovers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "setup/core/FileCopy.h"
#include "tests/setup/SetupTestFiles.h"

namespace ulv::setup {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScratchDir;
using test::WriteFile;

TEST(CopyBuffer, AsLargeAsTheFileButAtMostTheLimit)
{
    // An empty file still gets a buffer of one byte.
    EXPECT_EQ(AllocateCopyBuffer(0).size(), 1u);
    EXPECT_EQ(AllocateCopyBuffer(100).size(), 100u);
    EXPECT_EQ(AllocateCopyBuffer(kCopyBufferLimit).size(), kCopyBufferLimit);
    // 204800 bytes are past the limit, so the size stays at 65280.
    EXPECT_EQ(AllocateCopyBuffer(200 * 1024).size(), 65280u);
}

TEST(FileCopy, FileOfSeveralBuffersCopiesIntact)
{
    ScratchDir scratch;
    const std::string bytes = test::PatternBytes(200 * 1024);
    WriteFile(scratch.File("big"), bytes);
    ASSERT_TRUE(CopyFileContents(scratch.File("big"), scratch.File("copy")));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both 200 KB strings.
    EXPECT_TRUE(ReadFile(scratch.File("copy")) == bytes);
}

TEST(FileCopy, ExistingLongerDestinationIsTruncated)
{
    ScratchDir scratch;
    WriteFile(scratch.File("new"), "short");
    // Without truncation, 4995 of these bytes would remain behind the five of "short".
    WriteFile(scratch.File("old"), std::string(5000, 'o'));
    ASSERT_TRUE(CopyFileContents(scratch.File("new"), scratch.File("old")));
    EXPECT_EQ(ReadFile(scratch.File("old")), "short");
}

TEST(FileCopy, EmptySourceGivesEmptyDestination)
{
    ScratchDir scratch;
    WriteFile(scratch.File("empty"), "");
    ASSERT_TRUE(CopyFileContents(scratch.File("empty"), scratch.File("copy")));
    EXPECT_TRUE(fs::is_regular_file(scratch.File("copy")));
    EXPECT_EQ(fs::file_size(scratch.File("copy")), 0u);
}

TEST(FileCopy, UnreadableSourceCreatesNothing)
{
    ScratchDir scratch;
    fs::create_directory(scratch.File("dir"));
    // Neither a missing file nor a directory may leave an empty destination behind.
    for (const char* source : {"missing", "dir"}) {
        EXPECT_FALSE(CopyFileContents(scratch.File(source), scratch.File("copy"))) << source;
        EXPECT_FALSE(fs::exists(scratch.File("copy"))) << source;
    }
}

TEST(FileCopy, UnwritableDestinationFails)
{
    ScratchDir scratch;
    WriteFile(scratch.File("a"), "a");
    fs::create_directory(scratch.File("dir"));
    // The first target lacks its parent directory, which the copy does not create; the second is
    // itself a directory.
    EXPECT_FALSE(CopyFileContents(scratch.File("a"), scratch.File("nodir/a")));
    EXPECT_FALSE(CopyFileContents(scratch.File("a"), scratch.File("dir")));
}

TEST(FileCopy, ProgramStaysExecutable)
{
    ScratchDir scratch;
    WriteFile(scratch.File("prog"), "#!/bin/sh\n");
    WriteFile(scratch.File("text"), "text");
    fs::permissions(scratch.File("prog"), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    fs::permissions(scratch.File("text"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(CopyFileContents(scratch.File("prog"), scratch.File("prog.copy")));
    ASSERT_TRUE(CopyFileContents(scratch.File("text"), scratch.File("text.copy")));
    // Masking with owner_exec leaves the group bits set above out of the comparison.
    EXPECT_NE(fs::status(scratch.File("prog.copy")).permissions() & fs::perms::owner_exec, fs::perms::none);
    EXPECT_EQ(fs::status(scratch.File("text.copy")).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST(InstallFile, DestinationOutsideTheInstallationDirectoryIsSkipped)
{
    ScratchDir scratch;
    WriteFile(scratch.File("src"), "payload");
    fs::create_directories(scratch.File("inst/home"));
    const std::string installDir = scratch.File("inst/");
    EXPECT_FALSE(InstallFile({scratch.File("src"), "/../escaped"}, installDir));
    EXPECT_FALSE(InstallFile({scratch.File("src"), "/home/../../escaped"}, installDir));
    // This name has no leading separator. Joined to the directory without its closing one, it
    // would become insthome/escaped, hence the check for insthome below.
    EXPECT_FALSE(InstallFile({scratch.File("src"), "home/escaped"}, installDir));
    EXPECT_FALSE(fs::exists(scratch.File("escaped")));
    EXPECT_FALSE(fs::exists(scratch.File("insthome")));
    // The same source under a proper name succeeds, so the refusals above came from the names.
    EXPECT_TRUE(InstallFile({scratch.File("src"), "/home/kept"}, installDir));
    EXPECT_EQ(ReadFile(scratch.File("inst/home/kept")), "payload");
}

TEST(InstallFile, SourcePathPastTheLimitIsSkipped)
{
    ScratchDir scratch;
    fs::create_directories(scratch.File("inst/home"));
    const std::string longName(150, 'n');
    WriteFile(scratch.File(longName), "x");
    // The source exists and the target is short, which leaves the source path as the reason to
    // refuse.
    EXPECT_FALSE(InstallFile({scratch.File(longName), "/home/x"}, scratch.File("inst/")));
}

}  // namespace
}  // namespace ulv::setup
