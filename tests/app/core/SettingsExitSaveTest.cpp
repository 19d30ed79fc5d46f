// Saving at exit: the whole file, or only the value under [Save Settings on Exit].
#include <filesystem>

#include "app/core/Settings.h"
#include "TestFiles.h"

namespace {

// A hand-kept file with odd lines that a full rewrite would lose.
const std::string kHandKept =
    "; my settings\n"
    "[Port]\n"
    "port  com3\n"
    "[Save Settings on Exit]\n"
    "yes\n"
    "\n"
    "[Homepage]\n"
    "MyPage.HTM\n";

class ExitSave : public testing::Test {
protected:
    std::string Ini() const { return dir.File("ulvane.ini"); }
    std::string Tmp() const { return dir.File("ulvane.tmp"); }
    std::string Exit(const std::string& before, bool configEdited)
    {
        testfiles::WriteAll(Ini(), before);
        SaveSettingsAtExit(settings, Ini(), configEdited);
        EXPECT_FALSE(std::filesystem::exists(Tmp()));
        return testfiles::ReadAll(Ini());
    }

    testfiles::ScratchDir dir;
    AppSettings settings;
};

TEST_F(ExitSave, FreshStartThenExitWritesTheListing)
{
    ReadSettings(settings, Ini());
    EXPECT_TRUE(settings.mediaPrograms.empty());
    SaveSettingsAtExit(settings, Ini(), false);
    EXPECT_EQ(testfiles::ReadAll(Ini()), testfiles::DefaultListing());
    EXPECT_TRUE(settings.mediaPrograms.empty());
}

TEST_F(ExitSave, SavingOffChangesOnlyTheLineAfterTheHeader)
{
    settings.saveSettingsOnExit = false;
    settings.portNumber = 1;  // in memory only: must not reach the file
    std::string expected = kHandKept;
    expected.replace(expected.find("yes\n"), 4, "no\n");
    EXPECT_EQ(Exit(kHandKept, false), expected);
}

TEST_F(ExitSave, SavingOffOnTheWrittenListing)
{
    settings.saveSettingsOnExit = false;
    std::string expected = testfiles::DefaultListing();
    const std::string tail = "[Save Settings on Exit]\nyes\n\n";
    ASSERT_EQ(expected.compare(expected.size() - tail.size(), tail.size(), tail), 0);
    expected.replace(expected.size() - 5, 3, "no");
    EXPECT_EQ(Exit(testfiles::DefaultListing(), false), expected);
}

TEST_F(ExitSave, HeaderMatchesOnItsFirst20CharactersInAnyCase)
{
    settings.saveSettingsOnExit = false;
    EXPECT_EQ(Exit("[SAVE SETTINGS ON EXx] later\r\nyes\r\nend\r\n", false),
              "[SAVE SETTINGS ON EXx] later\r\nno\r\nend\r\n");
}

TEST_F(ExitSave, MissingHeaderIsAppended)
{
    settings.saveSettingsOnExit = false;
    EXPECT_EQ(Exit("[Port]\nport com3\n", false), "[Port]\nport com3\n[Save Settings on Exit]\nno\n\n");
}

TEST_F(ExitSave, HeaderOnTheLastLineGetsItsValue)
{
    settings.saveSettingsOnExit = false;
    EXPECT_EQ(Exit("[Port]\n[Save Settings on Exit]", false), "[Port]\n[Save Settings on Exit]\nno\n");
}

TEST_F(ExitSave, EditedFileIsNotOverwrittenWhenSavingIsOn)
{
    settings.portNumber = 1;
    EXPECT_EQ(Exit(kHandKept, true), kHandKept);
}

TEST_F(ExitSave, EditedFileIsNotOverwrittenWhenSavingIsOff)
{
    settings.saveSettingsOnExit = false;
    EXPECT_EQ(Exit(kHandKept, true), kHandKept);
    EXPECT_EQ(Exit("[Port]\nport com3\n", true), "[Port]\nport com3\n");
}

TEST_F(ExitSave, LongLinesAndOddBytesAreCopiedUnchanged)
{
    settings.saveSettingsOnExit = false;
    const std::string odd = std::string(600, 'x') + "\n" + std::string("a\0b\r\rc\n", 7);
    EXPECT_EQ(Exit(odd + "[Save Settings on Exit]\nyes\n" + odd, false),
              odd + "[Save Settings on Exit]\nno\n" + odd);
}

TEST_F(ExitSave, SavingOffWithoutAFileWritesNothing)
{
    settings.saveSettingsOnExit = false;
    SaveSettingsAtExit(settings, Ini(), false);
    EXPECT_FALSE(std::filesystem::exists(Ini()));
    EXPECT_FALSE(std::filesystem::exists(Tmp()));
}

TEST_F(ExitSave, SavingOnWritesTheWholeFileAndFreesTheMediaTable)
{
    settings.mediaPrograms = {{".au", "play.exe"}};
    settings.portNumber = 3;
    const std::string after = Exit(kHandKept, false);
    EXPECT_NE(after.find("\nport com3\n"), std::string::npos);
    EXPECT_EQ(after.find("; my settings"), std::string::npos);
    EXPECT_TRUE(settings.mediaPrograms.empty());
}

} // namespace
