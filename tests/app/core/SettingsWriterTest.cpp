// The writer of ulvane.ini: the default listing, the dial rules, the cache hook
// and the replace-in-one-step form.
#include <filesystem>
#include <functional>

#include "app/core/Settings.h"
#include "TestFiles.h"
#include "tests/support/RenameTrace.h"

namespace {

// Both ways ulvane.ini is replaced at exit: written whole, or copied with
// saving marked off.
void ReplaceTheSettingsBothWays(const std::string& dir)
{
    AppSettings settings;
    const std::string ini = dir + "/ulvane.ini";
    WriteSettings(settings, ini);
    SaveSettingsAtExit(settings, ini, false);
    settings.saveSettingsOnExit = false;
    SaveSettingsAtExit(settings, ini, false);
}
const rename_trace::TracedAction kReplaceSettings("replace-settings", ReplaceTheSettingsBothWays);

TEST(SettingsWriter, TheNewFileIsOnTheDiskBeforeItReplacesTheOld)
{
    testfiles::ScratchDir dir;
    rename_trace::ExpectEverySourceSyncedBeforeItsRename("replace-settings", dir.path());
}

std::string Written(AppSettings& settings)
{
    testfiles::ScratchDir dir;
    EXPECT_TRUE(WriteSettings(settings, dir.File("ulvane.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("ulvane.tmp")));
    return testfiles::ReadAll(dir.File("ulvane.ini"));
}

bool HasLine(const std::string& file, const std::string& line)
{
    return ("\n" + file).find("\n" + line + "\n") != std::string::npos;
}

TEST(SettingsWriter, DefaultsGiveTheListingByteForByte)
{
    AppSettings settings;
    EXPECT_EQ(Written(settings), testfiles::DefaultListing());
}

TEST(SettingsWriter, ListingReadBackWritesItselfWithLowerCaseFaces)
{
    testfiles::ScratchDir dir;
    const std::string listing = testfiles::DefaultListing();
    testfiles::WriteAll(dir.File("ulvane.ini"), listing);
    AppSettings settings;
    ReadSettings(settings, dir.File("ulvane.ini"));
    ASSERT_TRUE(WriteSettings(settings, dir.File("ulvane.ini")));
    std::string expected = listing;
    for (const char* face : {"\"Times New Roman\"", "\"Terminal\""}) {
        std::string lower = face;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (std::size_t at = expected.find(face); at != std::string::npos; at = expected.find(face))
            expected.replace(at, lower.size(), lower);
    }
    EXPECT_EQ(testfiles::ReadAll(dir.File("ulvane.ini")), expected);
}

TEST(SettingsWriter, EveryValueSurvivesARoundTrip)
{
    AppSettings settings;
    settings.mediaPrograms = {{".htm", "viewer.exe"}, {".au", "play.exe"}};
    settings.portNumber = 4;
    settings.portSpeed = "57600";
    settings.portFraming = "e,7,1";
    settings.handshaking = 3;
    settings.pulseDialing = true;
    settings.redialCount = 999;
    settings.dialTimeout = 3;
    settings.dialPrefix = "ATX3";
    settings.dialSuffix = "W";
    settings.dialCommand = "AT&FD";
    settings.modemInitString = "AT&F1";
    settings.connectString = "CARRIER";
    settings.modemType = 12;
    settings.hostDownloadCommand = "sz -b";
    settings.hostRemoveCommand = "Rm -f";
    settings.hostCommandPrefix = "nice ";
    settings.hostCommandSuffix = " ; true";
    settings.hostProgram = HostProgram::vax_www;
    settings.compressPages = true;
    settings.largestPictureKb = 250;
    settings.loadInlineImages = false;
    settings.useLocalCache = false;
    settings.homepageFile = "/srv/pages/start.htm";
    settings.hotListFile = "sites.lst";
    settings.htmlSourceEditor = "vi";
    FontSetting& header3 = settings.font(FontSlot::Header3);
    header3.font.faceName = "courier new";
    header3.size = 13;
    header3.font.height = 13;
    header3.font.weight = 700;
    header3.font.underline = 1;
    header3.font.italic = 1;
    settings.terminalEmulation = 2;
    settings.terminalColors = 2;
    settings.autoZmodemReceive = false;
    settings.transferDialog = 1;
    settings.tickleInterval = 4;

    testfiles::ScratchDir dir;
    ASSERT_TRUE(WriteSettings(settings, dir.File("ulvane.ini")));
    AppSettings read;
    ReadSettings(read, dir.File("ulvane.ini"));

    // The reader lower-cases all but the shell-account values.
    AppSettings expected = settings;
    expected.dialPrefix = "atx3";
    expected.dialSuffix = "w";
    expected.dialCommand = "at&fd";
    expected.modemInitString = "at&f1";
    expected.connectString = "carrier";
    testfiles::LowerCaseFaces(expected);
    EXPECT_EQ(read, expected);
}

// The two settings the first file format did not have are written only when
// they are not their defaults, where the reader finds them.
TEST(SettingsWriter, CompressionAndThePictureLimitAppearOnlyWhenSet)
{
    AppSettings settings;
    settings.compressPages = true;
    settings.largestPictureKb = 100;
    const std::string written = Written(settings);
    std::string expected = testfiles::DefaultListing();
    expected.replace(expected.find("suffix \n\n"), 9, "suffix \ncompress yes\n\n");
    expected.replace(expected.find("[Use local cache file]"), 0, "[Largest picture to fetch]\n100\n\n");
    EXPECT_EQ(written, expected);

    testfiles::ScratchDir dir;
    testfiles::WriteAll(dir.File("ulvane.ini"), written);
    AppSettings read;
    ReadSettings(read, dir.File("ulvane.ini"));
    EXPECT_TRUE(read.compressPages);
    EXPECT_EQ(read.largestPictureKb, 100);
}

// Auto-ZMODEM is on unless the file says otherwise; a file of defaults stays
// as the first format wrote it.
TEST(SettingsWriter, AutoZmodemOffIsWrittenInTheTerminalSectionOnlyWhenOff)
{
    AppSettings settings;
    EXPECT_TRUE(settings.autoZmodemReceive);
    EXPECT_EQ(Written(settings), testfiles::DefaultListing());
    settings.autoZmodemReceive = false;
    const std::string written = Written(settings);
    std::string expected = testfiles::DefaultListing();
    const size_t colors = expected.find("colortype ");
    ASSERT_NE(colors, std::string::npos);
    expected.insert(expected.find('\n', colors) + 1, "autozmodem no\n");
    EXPECT_EQ(written, expected);

    testfiles::ScratchDir dir;
    testfiles::WriteAll(dir.File("ulvane.ini"), written);
    AppSettings read;
    ReadSettings(read, dir.File("ulvane.ini"));
    EXPECT_FALSE(read.autoZmodemReceive);
    testfiles::WriteAll(dir.File("ulvane.ini"), testfiles::DefaultListing());
    AppSettings fromDefaults;
    fromDefaults.autoZmodemReceive = false;
    ReadSettings(fromDefaults, dir.File("ulvane.ini"));
    EXPECT_TRUE(fromDefaults.autoZmodemReceive) << "a file without the line turns it on";
}

struct WordCase {
    std::function<void(AppSettings&)> set;
    const char* line;
};

TEST(SettingsWriter, EnumeratedValuesUseTheirWords)
{
    const std::vector<WordCase> cases = {
        {[](AppSettings& s) { s.handshaking = 1; }, "handshaking xon/xoff"},
        {[](AppSettings& s) { s.handshaking = 2; }, "handshaking hardware"},
        {[](AppSettings& s) { s.handshaking = 9; }, "handshaking none"},
        {[](AppSettings& s) { s.terminalEmulation = 1; }, "emulation TTY"},
        {[](AppSettings& s) { s.terminalEmulation = 3; }, "emulation VT52"},
        {[](AppSettings& s) { s.terminalColors = 1; }, "colortype Black/White"},
        {[](AppSettings& s) { s.transferDialog = 0; }, "none\n\n[Host Tickle Interval]"},
        {[](AppSettings& s) { s.tickleInterval = 1; }, "[Host Tickle Interval]\n10 seconds"},
        {[](AppSettings& s) { s.tickleInterval = 5; }, "[Host Tickle Interval]\n10 minutes"},
        {[](AppSettings& s) { s.hostProgram = HostProgram::ulvagent; }, "[Internet host program name]\nulvagent"},
        {[](AppSettings& s) { s.hostProgram = HostProgram::vax_lynx; }, "[Internet host program name]\nvax_lynx"},
        {[](AppSettings& s) { s.pulseDialing = true; }, "ring pulse"},
        {[](AppSettings& s) { s.portNumber = 1; }, "port com1"},
        {[](AppSettings& s) { s.saveSettingsOnExit = false; }, "[Save Settings on Exit]\nyes"},
    };
    for (const WordCase& c : cases) {
        AppSettings settings;
        c.set(settings);
        EXPECT_TRUE(HasLine(Written(settings), c.line)) << c.line;
    }
}

TEST(SettingsWriter, DialStringsAreUpperCasedInMemory)
{
    AppSettings settings;
    settings.dialPrefix = "atx3";
    settings.dialSuffix = "w,";
    settings.modemInitString = "at&f&c1é";
    settings.connectString = "connect";
    const std::string file = Written(settings);
    EXPECT_TRUE(HasLine(file, "prefix ATX3"));
    EXPECT_TRUE(HasLine(file, "suffix W,"));
    EXPECT_TRUE(HasLine(file, "initial string AT&F&C1é"));
    EXPECT_EQ(settings.dialPrefix, "ATX3");
    EXPECT_EQ(settings.connectString, "CONNECT");
}

TEST(SettingsWriter, DialCommandRule)
{
    struct Case {
        const char* command;
        bool pulse;
        const char* line;
    };
    for (const Case& c : {Case{"", false, "command ATDT"}, Case{"", true, "command ATDP"},
                          Case{"atdt", true, "command ATDP"}, Case{"ATDP9,", false, "command ATDT"},
                          Case{"at&fd", false, "command AT&FD"}, Case{"x", true, "command X"}}) {
        AppSettings settings;
        settings.dialCommand = c.command;
        settings.pulseDialing = c.pulse;
        EXPECT_TRUE(HasLine(Written(settings), c.line)) << c.command;
    }
}

TEST(SettingsWriter, MediaTableReplacesTheDefaultLines)
{
    AppSettings settings;
    settings.mediaPrograms = {{".au", "play.exe"}};
    const std::string file = Written(settings);
    EXPECT_EQ(file.rfind("[Ulvane media file extensions]\n.au play.exe\n\n[Port]\n", 0), 0u);
}

TEST(SettingsWriter, CleanCacheHookRunsOnlyWhenAsked)
{
    int cleaned = 0;
    SetCleanCacheHook([&cleaned] { ++cleaned; });
    AppSettings settings;
    Written(settings);
    EXPECT_EQ(cleaned, 0);
    settings.cleanCacheOnExit = true;
    EXPECT_TRUE(HasLine(Written(settings), "[Clean cache on exit]\nyes"));
    EXPECT_EQ(cleaned, 1);
    SetCleanCacheHook(nullptr);
    Written(settings);  // without a hook nothing happens
}

TEST(SettingsWriter, UnwritableTemporaryFileLeavesTheOldFile)
{
    testfiles::ScratchDir dir;
    testfiles::WriteAll(dir.File("ulvane.ini"), "[Port]\nport com3\n");
    std::filesystem::create_directory(dir.File("ulvane.tmp"));  // cannot be opened as a file
    AppSettings settings;
    EXPECT_FALSE(WriteSettings(settings, dir.File("ulvane.ini")));
    EXPECT_EQ(testfiles::ReadAll(dir.File("ulvane.ini")), "[Port]\nport com3\n");
}

TEST(SettingsWriter, MissingDirectoryWritesNothing)
{
    testfiles::ScratchDir dir;
    AppSettings settings;
    EXPECT_FALSE(WriteSettings(settings, dir.File("absent/ulvane.ini")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("absent")));
}

TEST(SettingsWriter, TemporaryFileLivesBesideTheSettings)
{
    EXPECT_EQ(SettingsTempPath("/h/home/ulvane.ini"), "/h/home/ulvane.tmp");
}

} // namespace
