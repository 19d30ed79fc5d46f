// Any bytes at all make a settings file that reads without harm: every field
// stays within its length and range, and writing and reading again works.
#include <random>

#include "app/core/Settings.h"
#include "TestFiles.h"

namespace {

// Pieces that steer the reader into every section and key, mixed with noise.
const std::vector<std::string> kPieces = {
    "[Ulvane media file extensions]\n", "[Port]\n", "[Dial]\n", "[Modem]\n", "[Fonts]\n",
    "[Shell Account Setup]\n", "[Terminal]\n", "[Homepage]\n", "[Internet host program name]\n",
    "[Host Tickle Interval]\n", "[Transfer Dialog]\n", "[Save Settings on Exit]\n",
    "port ", "speed ", "redial ", "timeout ", "prefix ", "command ", "initial string ",
    "download ", "normal \"", "header6\t\"", "emulation ", "-", "\"", " ", "\t", "\r", "\n", "\r\n",
    std::string(1, '\0'), "99999999999999999999", "-32769", "7", ".html ", "com3", "yes", "no",
    std::string(300, 'x'), "\xff\xfe",
};

void ExpectWithinLimits(const AppSettings& s)
{
    using namespace SettingLimits;
    EXPECT_TRUE(s.portNumber >= 1 && s.portNumber <= 4);
    EXPECT_LE(s.portSpeed.size(), kPortText);
    EXPECT_LE(s.portFraming.size(), kPortText);
    EXPECT_TRUE(s.handshaking >= 0 && s.handshaking <= 3);
    EXPECT_TRUE(s.redialCount >= kRedialMin && s.redialCount <= kRedialMax);
    EXPECT_TRUE(s.dialTimeout >= kTimeoutMin && s.dialTimeout <= kTimeoutMax);
    for (const std::string* text : {&s.dialPrefix, &s.dialSuffix, &s.dialCommand, &s.connectString})
        EXPECT_LE(text->size(), kDialText);
    EXPECT_LE(s.modemInitString.size(), kModemInit);
    for (const std::string* text :
         {&s.hostDownloadCommand, &s.hostRemoveCommand, &s.hostCommandPrefix, &s.hostCommandSuffix})
        EXPECT_LE(text->size(), kHostCommand);
    for (const std::string* text : {&s.homepageFile, &s.hotListFile, &s.htmlSourceEditor})
        EXPECT_LE(text->size(), kFileSetting);
    for (const FontSetting& f : s.fonts)
        EXPECT_LE(f.font.faceName.size(), kFaceName);
    for (const MediaProgram& m : s.mediaPrograms) {
        EXPECT_LE(m.extension.size(), kExtension);
        EXPECT_EQ(m.program.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(s.terminalEmulation >= 1 && s.terminalEmulation <= 4);
    EXPECT_TRUE(s.terminalColors >= 0 && s.terminalColors <= 2);
    EXPECT_TRUE(s.tickleInterval >= 0 && s.tickleInterval <= 5);
}

TEST(SettingsRobustness, RandomFilesReadWithinLimitsAndWriteBack)
{
    testfiles::ScratchDir dir;
    const std::string ini = dir.File("ulvane.ini");
    std::mt19937 random(1995);
    for (int round = 0; round < 400; ++round) {
        std::string file;
        const int pieces = static_cast<int>(random() % 60);
        for (int i = 0; i < pieces; ++i)
            file += random() % 4 == 0 ? std::string(1, static_cast<char>(random() % 256))
                                      : kPieces[random() % kPieces.size()];
        testfiles::WriteAll(ini, file);
        AppSettings settings;
        ReadSettings(settings, ini);
        ExpectWithinLimits(settings);
        ASSERT_TRUE(WriteSettings(settings, ini));
        AppSettings again;
        ReadSettings(again, ini);
        ExpectWithinLimits(again);
        if (testing::Test::HasFailure()) {
            ADD_FAILURE() << "round " << round;
            return;
        }
    }
}

} // namespace
