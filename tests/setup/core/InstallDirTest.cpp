/*
 * Checks the path rules between the typed installation directory and the files placed in it.
 * FinishInstallDir expands a leading ~, cuts the text to the limit and closes it with one
 * separator. CreateInstallTree and DestinationPath are given directories in that closed form,
 * apart from one test that leaves the separator off. The text rules run as tables of cases, while
 * the tree tests create real directories in a scratch directory.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "setup/core/InstallDir.h"
#include "tests/setup/SetupTestFiles.h"

namespace ulv::setup {
namespace {

namespace fs = std::filesystem;
using test::ScratchDir;

struct DirCase {
    const char* typed;
    const char* finished;
};

// GoogleTest finds this overload through the namespace of DirCase, so it must stay beside the
// type; a failing case is then shown by its typed text.
void PrintTo(const DirCase& c, std::ostream* os)
{
    *os << '"' << c.typed << '"';
}


class FinishedInstallDir : public testing::TestWithParam<DirCase> {};

TEST_P(FinishedInstallDir, EndsInExactlyOneAddedSeparator)
{
    EXPECT_EQ(FinishInstallDir(GetParam().typed, "/home/me"), GetParam().finished);
}

// The ~ is expanded when it stands alone or right before a separator, so ~other/ulvane and /a~/b
// keep theirs. A closing separator already there is not doubled, not even for "/".
INSTANTIATE_TEST_SUITE_P(Typed, FinishedInstallDir,
                         testing::Values(DirCase{"/opt/ulvane", "/opt/ulvane/"},
                                         DirCase{"/opt/ulvane/", "/opt/ulvane/"},
                                         DirCase{"ulvane", "ulvane/"},
                                         DirCase{"/", "/"},
                                         DirCase{"~", "/home/me/"},
                                         DirCase{"~/ulvane", "/home/me/ulvane/"},
                                         DirCase{"~/ulvane/", "/home/me/ulvane/"},
                                         DirCase{"~other/ulvane", "~other/ulvane/"},
                                         DirCase{"/a~/b", "/a~/b/"}));

TEST(FinishedInstallDir, TypedTextIsCutToThePathLimit)
{
    const std::string typed(200, 'd');
    const std::string finished = FinishInstallDir("/" + typed, "/home/me");
    // The 201 typed characters are cut to kMaxPathLength first and the separator is added
    // afterwards, so the result may be one longer than the limit.
    EXPECT_EQ(finished.size(), kMaxPathLength + 1);
    EXPECT_EQ(finished.back(), '/');
}

TEST(UsableInstallDir, BlankFieldIsRefused)
{
    EXPECT_FALSE(IsUsableInstallDir(""));
    EXPECT_FALSE(IsUsableInstallDir(" \t "));
    EXPECT_TRUE(IsUsableInstallDir("/opt/ulvane"));
}

TEST(InstallTree, CreatesEveryDirectoryAlongThePathThenBinHomeDownload)
{
    ScratchDir scratch;
    // None of a, b and ulvane exists yet, so each level has to be made before the next.
    const std::string installDir = scratch.File("a/b/ulvane/");
    CreateInstallTree(installDir);
    for (const char* dir : {"a", "a/b", "a/b/ulvane", "a/b/ulvane/bin", "a/b/ulvane/home", "a/b/ulvane/download"})
        EXPECT_TRUE(fs::is_directory(scratch.File(dir))) << dir;
}

TEST(InstallTree, DirectoryWithoutItsClosingSeparatorGetsItsSubfoldersInside)
{
    ScratchDir scratch;
    CreateInstallTree(scratch.File("v"));
    for (const char* dir : {"v/bin", "v/home", "v/download"})
        EXPECT_TRUE(fs::is_directory(scratch.File(dir))) << dir;
    // Plain concatenation of "v" and "bin" would have made this directory.
    EXPECT_FALSE(fs::exists(scratch.File("vbin")));
}

TEST(InstallTree, ExistingDirectoriesAndTheirFilesStay)
{
    ScratchDir scratch;
    fs::create_directories(scratch.File("u/home"));
    test::WriteFile(scratch.File("u/home/ulvane.ini"), "kept");
    CreateInstallTree(scratch.File("u/"));
    EXPECT_EQ(test::ReadFile(scratch.File("u/home/ulvane.ini")), "kept");
    EXPECT_TRUE(fs::is_directory(scratch.File("u/bin")));
}

TEST(InstallTree, BlockedPathIsIgnored)
{
    ScratchDir scratch;
    test::WriteFile(scratch.File("file"), "");
    // A regular file stands in the way, so nothing can be created below it. The call has to return
    // without throwing and leave the file as it is.
    CreateInstallTree(scratch.File("file/u/"));
    EXPECT_TRUE(fs::is_regular_file(scratch.File("file")));
}

struct TargetCase {
    const char* targetName;
    const char* destination;  // nullptr: skipped
};

void PrintTo(const TargetCase& c, std::ostream* os)
{
    *os << '"' << c.targetName << '"';
}


class DestinationOfTarget : public testing::TestWithParam<TargetCase> {};

TEST_P(DestinationOfTarget, StaysInsideTheInstallationDirectory)
{
    const std::optional<std::string> path = DestinationPath("/opt/ulvane/", GetParam().targetName);
    if (GetParam().destination)
        EXPECT_EQ(path, std::optional<std::string>(GetParam().destination));
    else
        EXPECT_EQ(path, std::nullopt);
}

// A ".." is refused as a whole path component, even in /home/.., which would lead back no further
// than the installation directory itself. Dots inside a name, as in a..b, and a single "." pass
// and stay as written. A name also needs a leading separator and something other than separators
// after it.
INSTANTIATE_TEST_SUITE_P(Names, DestinationOfTarget,
                         testing::Values(TargetCase{"/bin/ulvane", "/opt/ulvane/bin/ulvane"},
                                         TargetCase{"/home/a..b", "/opt/ulvane/home/a..b"},
                                         TargetCase{"/./home/x", "/opt/ulvane/./home/x"},
                                         TargetCase{"bin/ulvane", nullptr},
                                         TargetCase{"", nullptr},
                                         TargetCase{"/", nullptr},
                                         TargetCase{"//", nullptr},
                                         TargetCase{"/..", nullptr},
                                         TargetCase{"/../etc/passwd", nullptr},
                                         TargetCase{"/bin/../../x", nullptr},
                                         TargetCase{"/home/..", nullptr}));

TEST(DestinationOfTarget, PathPastTheLimitIsSkipped)
{
    const std::string installDir = "/opt/ulvane/";
    // installDir has 12 characters and the join keeps one of the two separators that meet, so 12 +
    // 1 + (kMaxPathLength - 12) - 1 gives exactly the limit. One more f goes past it.
    const std::string fits = "/" + std::string(kMaxPathLength - installDir.size(), 'f');
    EXPECT_TRUE(DestinationPath(installDir, fits));
    EXPECT_FALSE(DestinationPath(installDir, fits + "f"));
}

}  // namespace
}  // namespace ulv::setup
