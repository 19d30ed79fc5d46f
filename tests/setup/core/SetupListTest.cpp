/*
 * Checks how the text of a setup list becomes a default installation directory and a series of
 * files to copy. Whole texts go through ReadSetupList, which cuts long lines and limits the number
 * of files; the table of single lines goes straight to ApplyListLine, which changes the SetupList
 * it is given. The start directory is put before source names, while target names stay without any
 * directory until installation.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <ostream>
#include <string>

#include "setup/core/SetupList.h"

namespace ulv::setup {
namespace {

SetupList Read(const std::string& text, const std::string& startDir = "/disk")
{
    std::istringstream in(text);
    return ReadSetupList(in, startDir);
}

TEST(SetupList, ReadsDefaultDirAndThreeFilesPastCommentAndEmptyLine)
{
    const SetupList list = Read(
        "# Ulvane installation disk\n"
        "\n"
        "DEFAULT_INSTALL_DIR: /opt/ulvane\n"
        "COPY_FILE: /ulvane /bin/ulvane\n"
        "COPY_FILE: /homepage.htm /home/homepage.htm\n"
        "COPY_FILE: /ulvagent /home/ulvagent\n");
    EXPECT_EQ(list.defaultInstallDir, "/opt/ulvane");
    ASSERT_EQ(list.files.size(), 3u);
    EXPECT_EQ(list.files[0].sourcePath, "/disk/ulvane");
    EXPECT_EQ(list.files[0].targetName, "/bin/ulvane");
    EXPECT_EQ(list.files[1].sourcePath, "/disk/homepage.htm");
    EXPECT_EQ(list.files[2].targetName, "/home/ulvagent");
}

// A line that takes no file has nullptr for both source and target.
struct LineCase {
    const char* line;
    const char* defaultDir;  // after the line, starting from "/before"
    const char* source;      // nullptr: no file taken
    const char* target;
};

void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << '"' << c.line << '"';
}


class SetupListLine : public testing::TestWithParam<LineCase> {};

TEST_P(SetupListLine, AppliesItsRule)
{
    const LineCase& c = GetParam();
    SetupList list;
    // A preset value tells a line that leaves the directory alone from one that empties it, as
    // "DEFAULT_INSTALL_DIR: # none" does.
    list.defaultInstallDir = "/before";
    ApplyListLine(c.line, "/disk", list);
    EXPECT_EQ(list.defaultInstallDir, c.defaultDir);
    if (!c.source) {
        EXPECT_TRUE(list.files.empty());
        return;
    }
    ASSERT_EQ(list.files.size(), 1u);
    EXPECT_EQ(list.files[0].sourcePath, c.source);
    EXPECT_EQ(list.files[0].targetName, c.target);
}

// A keyword counts anywhere in the line, in capitals and with a colon and a space after it, but
// values are read from behind the line's first colon. So "note: x COPY_FILE: /a /b" takes x as
// source, giving /diskx because no separator is added, and COPY_FILE: as target. A space or # ends
// a value; a tab is skipped before a value but belongs to it once it has begun. Backslashes become
// slashes, and a missing target is stored empty. With both keywords in a line, the default
// directory wins.
INSTANTIATE_TEST_SUITE_P(
    Rules, SetupListLine,
    testing::Values(
        LineCase{"", "/before", nullptr, nullptr},
        LineCase{" \t ", "/before", nullptr, nullptr},
        LineCase{" \t# DEFAULT_INSTALL_DIR: /x", "/before", nullptr, nullptr},
        LineCase{"\t DEFAULT_INSTALL_DIR: \t /opt/u # where", "/opt/u", nullptr, nullptr},
        LineCase{"DEFAULT_INSTALL_DIR: /a#b", "/a", nullptr, nullptr},
        LineCase{"DEFAULT_INSTALL_DIR: /a b", "/a", nullptr, nullptr},
        LineCase{"DEFAULT_INSTALL_DIR: # none", "", nullptr, nullptr},
        LineCase{"DEFAULT_INSTALL_DIR:/opt/u", "/before", nullptr, nullptr},
        LineCase{"DEFAULT_INSTALL_DIR: /d COPY_FILE: /a /b", "/d", nullptr, nullptr},
        LineCase{"COPY_FILE: /a /b", "/before", "/disk/a", "/b"},
        LineCase{"  COPY_FILE:  \t/a \t /bin/b  # the program", "/before", "/disk/a", "/bin/b"},
        LineCase{"COPY_FILE: \\ULVANE.EXE \\BIN\\ULVANE.EXE", "/before", "/disk/ULVANE.EXE", "/BIN/ULVANE.EXE"},
        LineCase{"COPY_FILE: /a#/b", "/before", "/disk/a", ""},
        LineCase{"COPY_FILE: /a\t/b", "/before", "/disk/a\t/b", ""},
        LineCase{"COPY_FILE: /a", "/before", "/disk/a", ""},
        LineCase{"see COPY_FILE: /a /b", "/before", "/disk/a", "/b"},
        LineCase{"note: x COPY_FILE: /a /b", "/before", "/diskx", "COPY_FILE:"},
        LineCase{"COPY_FILE /a /b", "/before", nullptr, nullptr},
        LineCase{"COPY_FILE:/a /b", "/before", nullptr, nullptr},
        LineCase{"copy_file: /a /b", "/before", nullptr, nullptr}));

TEST(SetupList, LaterDefaultDirReplacesEarlier)
{
    EXPECT_EQ(Read("DEFAULT_INSTALL_DIR: /first\nDEFAULT_INSTALL_DIR: /second\n").defaultInstallDir, "/second");
}

TEST(SetupList, NoDefaultDirLeavesItEmpty)
{
    EXPECT_EQ(Read("COPY_FILE: /a /b\n").defaultInstallDir, "");
}

TEST(SetupList, TakesAtMostFiftyFiles)
{
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "COPY_FILE: /f" + std::to_string(i) + " /home/f" + std::to_string(i) + "\n";
    const SetupList list = Read(text);
    ASSERT_EQ(list.files.size(), kMaxCopyFiles);
    // Of f0 to f59 the first fifty are kept, so files past the limit are dropped and do not push
    // out earlier ones.
    EXPECT_EQ(list.files.back().sourcePath, "/disk/f49");
}

TEST(SetupList, LongLineIsCutAndItsRestNotReadAsALine)
{
    const std::string padding(300, 'x');
    // Were the cut-off rest read as a line of its own, /a would be taken too, since a keyword may
    // follow other text.
    const SetupList list = Read("#" + padding + " COPY_FILE: /a /b\n" + "COPY_FILE: /c /d\n");
    ASSERT_EQ(list.files.size(), 1u);
    EXPECT_EQ(list.files[0].sourcePath, "/disk/c");
}

TEST(SetupList, ValueEndsAtTheLineLimit)
{
    const std::string prefix = "DEFAULT_INSTALL_DIR: /";
    // The line comes to kMaxListLineLength + 20 characters, so 20 of the d's are lost. What
    // remains of them, plus the slash that ends the prefix, is the expected size.
    const std::string dir(kMaxListLineLength - prefix.size() + 20, 'd');
    const SetupList list = Read(prefix + dir + "\n");
    EXPECT_EQ(list.defaultInstallDir.size(), kMaxListLineLength - prefix.size() + 1);
}

TEST(SetupList, DosLineEndsAndMissingFinalLineEnd)
{
    // The carriage return must not become part of a value, and the last line counts although no
    // line end follows.
    const SetupList list = Read("DEFAULT_INSTALL_DIR: /u\r\nCOPY_FILE: \\a \\b\r\nCOPY_FILE: /c /d");
    EXPECT_EQ(list.defaultInstallDir, "/u");
    ASSERT_EQ(list.files.size(), 2u);
    EXPECT_EQ(list.files[0].targetName, "/b");
    EXPECT_EQ(list.files[1].targetName, "/d");
}

TEST(SetupList, StartDirWithClosingSeparatorIsJoinedOnce)
{
    EXPECT_EQ(Read("COPY_FILE: /a /b\n", "/disk/").files.at(0).sourcePath, "/disk/a");
    // The root directory is nothing but a separator, and the join must not give "//a".
    EXPECT_EQ(Read("COPY_FILE: /a /b\n", "/").files.at(0).sourcePath, "/a");
}

}  // namespace
}  // namespace ulv::setup
