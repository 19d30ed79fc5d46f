// The reader of ulvane.ini, one file per case.
#include <functional>

#include "app/core/Settings.h"
#include "TestFiles.h"

namespace {

struct ReaderCase {
    const char* name;
    std::string file;
    std::function<void(const AppSettings&)> check;
};

AppSettings ReadText(const std::string& text)
{
    testfiles::ScratchDir dir;
    testfiles::WriteAll(dir.File("ulvane.ini"), text);
    AppSettings settings;
    settings.portNumber = 77;  // proves that the defaults are set again first
    ReadSettings(settings, dir.File("ulvane.ini"));
    return settings;
}

const AppSettings kDefaults;

std::vector<ReaderCase> Cases()
{
    using S = const AppSettings&;
    return {
        // Headers: any case, anywhere in the line.
        {"HeaderInCapitalsWithSpacesAndWords", "   [PORT] of the modem\nport com3\n",
         [](S s) { EXPECT_EQ(s.portNumber, 3); }},
        {"HeaderAfterOtherText", "see [Dial] below\nredial 5\n", [](S s) { EXPECT_EQ(s.redialCount, 5); }},
        {"LinesBeforeFirstHeaderSkipped", "port com3\nredial 5\n[Port]\n",
         [](S s) { EXPECT_EQ(s.portNumber, 2); }},
        {"UnknownHeaderKeepsSection", "[Port]\n[Colours]\nport com4\n",
         [](S s) { EXPECT_EQ(s.portNumber, 4); }},
        {"SectionDecidesPrefix", "[Dial]\nprefix atx3\n[Shell Account Setup]\nprefix nice -n 5\n",
         [](S s) {
             EXPECT_EQ(s.dialPrefix, "atx3");
             EXPECT_EQ(s.hostCommandPrefix, "nice -n 5");
         }},
        // Keys: one space or one tab, any case; a second separator starts the value.
        {"KeyWithTab", "[Port]\nPort\tcom3\n", [](S s) { EXPECT_EQ(s.portNumber, 3); }},
        {"KeyWithoutSeparatorIgnored", "[Port]\nportcom3\n", [](S s) { EXPECT_EQ(s.portNumber, 2); }},
        {"TwoSpacesBeforeCom1GiveCom2", "[Port]\nport  com1\n", [](S s) { EXPECT_EQ(s.portNumber, 2); }},
        {"TwoSpacesBeforeAnsiGiveVt100", "[Terminal]\nemulation  ansi\n",
         [](S s) { EXPECT_EQ(s.terminalEmulation, 4); }},
        {"UnknownKeyIgnored", "[Port]\nbaud 2400\nspeed 2400\n", [](S s) { EXPECT_EQ(s.portSpeed, "2400"); }},
        // Length rules: two characters or fewer are skipped, in [Modem] one or fewer.
        {"TwoCharacterLineSkipped", "[Load in-line image]\nno", [](S s) { EXPECT_TRUE(s.loadInlineImages); }},
        {"ThreeCharacterLineRead", "[Load in-line image]\nno\n", [](S s) { EXPECT_FALSE(s.loadInlineImages); }},
        {"ModemOneCharacterSkipped", "[Modem]\n7", [](S s) { EXPECT_EQ(s.modemType, 0); }},
        {"ModemTwoCharactersRead", "[Modem]\n7\n", [](S s) { EXPECT_EQ(s.modemType, 7); }},
        {"ModemNoNumberGivesZero", "[Modem]\n5\nx\n", [](S s) { EXPECT_EQ(s.modemType, 0); }},
        // Numbers as strtol reads them, then brought into range.
        {"RedialZeroGivesOne", "[Dial]\nredial 0\n", [](S s) { EXPECT_EQ(s.redialCount, 1); }},
        {"Redial5000Gives999", "[Dial]\nredial 5000\n", [](S s) { EXPECT_EQ(s.redialCount, 999); }},
        {"RedialHugeGives999", "[Dial]\nredial 123456789012345678901234567890\n",
         [](S s) { EXPECT_EQ(s.redialCount, 999); }},
        {"RedialNegativeGivesOne", "[Dial]\nredial -7\n", [](S s) { EXPECT_EQ(s.redialCount, 1); }},
        {"TimeoutOneGivesThree", "[Dial]\ntimeout 1\n", [](S s) { EXPECT_EQ(s.dialTimeout, 3); }},
        {"TimeoutNotNumericGivesThree", "[Dial]\ntimeout soon\n", [](S s) { EXPECT_EQ(s.dialTimeout, 3); }},
        {"TimeoutWhiteSpaceSignAndTail", "[Dial]\ntimeout  +60s\n", [](S s) { EXPECT_EQ(s.dialTimeout, 60); }},
        // Values are lower-cased and cut to their fields.
        {"DialPrefixCutAtSpace", "[Dial]\nprefix ATX3 and more\n", [](S s) { EXPECT_EQ(s.dialPrefix, "atx3"); }},
        {"DialStringsCutToLength",
         "[Dial]\ncommand " + std::string(30, 'd') + "\ninitial string " + std::string(50, 'i') +
             "\nconnect string carrier\tnow\n",
         [](S s) {
             EXPECT_EQ(s.dialCommand, std::string(20, 'd'));
             EXPECT_EQ(s.modemInitString, std::string(40, 'i'));
             EXPECT_EQ(s.connectString, "carrier");
         }},
        {"RingPulse", "[Dial]\nring pulse\n", [](S s) { EXPECT_TRUE(s.pulseDialing); }},
        {"SpeedAndSettingWithoutLastCharacter", "[Port]\nspeed 19200\nsetting E,7,1\n",
         [](S s) {
             EXPECT_EQ(s.portSpeed, "19200");
             EXPECT_EQ(s.portFraming, "e,7,1");
         }},
        {"SpeedCutToNine", "[Port]\nspeed 1234567890123\n", [](S s) { EXPECT_EQ(s.portSpeed, "123456789"); }},
        {"HandshakingWords", "[Port]\nhandshaking hardware\n", [](S s) { EXPECT_EQ(s.handshaking, 2); }},
        {"HandshakingUnknownIsNone", "[Port]\nhandshaking xon/xoff\nhandshaking rts\n",
         [](S s) { EXPECT_EQ(s.handshaking, 0); }},
        // File names keep their case: the file system tells capitals apart.
        {"HomepageKeepsCase", "[Homepage]\n/srv/Pages/Start.HTM\n",
         [](S s) { EXPECT_EQ(s.homepageFile, "/srv/Pages/Start.HTM"); }},
        {"EditorKeepsCase", "[HTML Source File Editor]\nGedit\n",
         [](S s) { EXPECT_EQ(s.htmlSourceEditor, "Gedit"); }},
        {"FileSettingCutTo127", "[Hot list]\n" + std::string(200, 'h') + "\n",
         [](S s) { EXPECT_EQ(s.hotListFile, std::string(127, 'h')); }},
        // Shell-account values keep case and spaces and end only at the line end.
        {"ShellDownloadKeepsSpaceAndCase", "[Shell Account Setup]\nDOWNLOAD Sz -b\n",
         [](S s) { EXPECT_EQ(s.hostDownloadCommand, "Sz -b"); }},
        {"ShellValuesCutTo21", "[Shell Account Setup]\nremove rm -f " + std::string(30, 'x') + "\r\n",
         [](S s) { EXPECT_EQ(s.hostRemoveCommand, "rm -f " + std::string(15, 'x')); }},
        {"ShellValueWithoutLineFeedKeepsAll", "[Shell Account Setup]\nsuffix ; exit", [](S s) {
             EXPECT_EQ(s.hostCommandSuffix, "; exit");
         }},
        // The last line without a line feed loses its last character where the
        // value is the rest of the line; word values are not affected.
        {"NoFinalLineFeedHomepage", "[Homepage]\nstart.htm", [](S s) { EXPECT_EQ(s.homepageFile, "start.ht"); }},
        {"NoFinalLineFeedSpeed", "[Port]\nspeed 2400", [](S s) { EXPECT_EQ(s.portSpeed, "240"); }},
        {"NoFinalLineFeedMedia", "[Ulvane media file extensions]\n.wav play.exe", [](S s) {
             ASSERT_EQ(s.mediaPrograms.size(), 1u);
             EXPECT_EQ(s.mediaPrograms[0].program, "play.ex");
         }},
        {"NoFinalLineFeedDialPrefix", "[Dial]\nprefix atx3", [](S s) { EXPECT_EQ(s.dialPrefix, "atx3"); }},
        {"CarriageReturnLineFeedAccepted", "[Port]\r\nspeed 2400\r\n[Homepage]\r\nhome.htm\r\n",
         [](S s) {
             EXPECT_EQ(s.portSpeed, "2400");
             EXPECT_EQ(s.homepageFile, "home.htm");
         }},
        // Long lines are read in pieces of 255 characters, each piece a line.
        {"LongLineSecondPieceIsALine", "[Port]\nspeed " + std::string(249, 'x') + "port com3\n",
         [](S s) {
             EXPECT_EQ(s.portNumber, 3);
             EXPECT_EQ(s.portSpeed, std::string(9, 'x'));
         }},
        {"LongLineLastPieceWins", "[Homepage]\n" + std::string(300, 'a') + "\n",
         [](S s) { EXPECT_EQ(s.homepageFile, std::string(45, 'a')); }},
        {"NulByteEndsLine", std::string("[Homepage]\nab\0cdefgh\n", 21),
         [](S s) { EXPECT_EQ(s.homepageFile, "homepage.htm"); }},
        // Media lines.
        {"MediaHtmlGivesHtm", "[Ulvane media file extensions]\n.HTML Viewer.exe\n.au play.exe\n",
         [](S s) {
             ASSERT_EQ(s.mediaPrograms.size(), 2u);
             EXPECT_EQ(s.mediaPrograms[0], (MediaProgram{".htm", "Viewer.exe"}));
             EXPECT_EQ(s.mediaPrograms[1], (MediaProgram{".au", "play.exe"}));
         }},
        {"MediaWithoutSpaceEndsRead", "[Port]\nport com3\n[Ulvane media file extensions]\n.au play.exe\nbroken\n"
                                      ".mid midi.exe\n[Dial]\nredial 5\n",
         [](S s) {
             EXPECT_EQ(s.portNumber, 3);
             ASSERT_EQ(s.mediaPrograms.size(), 1u);
             EXPECT_EQ(s.redialCount, 10);
         }},
        {"MediaLeadingSpaceEndsRead", "[Ulvane media file extensions]\n .au play.exe\n[Dial]\nredial 5\n",
         [](S s) {
             EXPECT_TRUE(s.mediaPrograms.empty());
             EXPECT_EQ(s.redialCount, 10);
         }},
        {"MediaSpaceLastWithoutLineFeedEndsRead", "[Ulvane media file extensions]\n.au ",
         [](S s) { EXPECT_TRUE(s.mediaPrograms.empty()); }},
        {"MediaSpaceLastWithLineFeedGivesEmptyProgram", "[Ulvane media file extensions]\n.au \n",
         [](S s) {
             ASSERT_EQ(s.mediaPrograms.size(), 1u);
             EXPECT_EQ(s.mediaPrograms[0], (MediaProgram{".au", ""}));
         }},
        {"MediaTableGrowsPast256",
         [] {
             std::string file = "[Ulvane media file extensions]\n";
             for (int i = 0; i < 600; ++i)
                 file += ".e" + std::to_string(i % 100) + " p" + std::to_string(i) + "\n";
             return file;
         }(),
         [](S s) {
             ASSERT_EQ(s.mediaPrograms.size(), 600u);
             EXPECT_EQ(s.mediaPrograms[599].program, "p599");
         }},
        // Font lines: face, size, weight, underline, italic.
        {"FontArialLine", "[Fonts]\nnormal \"Arial\"-12-700-1-0\n", [](S s) {
             LogFont expected;
             expected.faceName = "arial";
             expected.height = 12;
             expected.weight = 700;
             expected.underline = 1;
             EXPECT_EQ(s.font(FontSlot::Normal).font, expected);
             EXPECT_EQ(s.font(FontSlot::Normal).size, 12);
             EXPECT_EQ(s.font(FontSlot::Header1), kDefaults.font(FontSlot::Header1));
         }},
        {"FontEveryKey",
         "[Fonts]\nheader6\t\"A\"-1-2-0-1\nfixedwidth \"Courier New\"-10-400-0-0\nterminal \"T\"-8-0-0-0\n",
         [](S s) {
             EXPECT_EQ(s.font(FontSlot::Header6).font.faceName, "a");
             EXPECT_EQ(s.font(FontSlot::Header6).font.italic, 1);
             EXPECT_EQ(s.font(FontSlot::FixedWidth).font.faceName, "courier new");
             EXPECT_EQ(s.font(FontSlot::FixedWidth).size, 10);
             EXPECT_EQ(s.font(FontSlot::Terminal).size, 8);
         }},
        {"FontFaceCutTo31", "[Fonts]\nheader1 \"" + std::string(40, 'f') + "\"-20-400-0-0\n",
         [](S s) {
             EXPECT_EQ(s.font(FontSlot::Header1).font.faceName, std::string(31, 'f'));
             EXPECT_EQ(s.font(FontSlot::Header1).size, 20);
         }},
        {"FontWithoutClosingQuote", "[Fonts]\nheader2 \"Broken-18-400-0-0\n", [](S s) {
             EXPECT_EQ(s.font(FontSlot::Header2).font.faceName, "broken-18-400-0-0");
             EXPECT_EQ(s.font(FontSlot::Header2).size, 0);
             EXPECT_EQ(s.font(FontSlot::Header2).font.weight, 0);
         }},
        {"FontShortLine", "[Fonts]\nheader3 \n", [](S s) {
             EXPECT_EQ(s.font(FontSlot::Header3), FontSetting{});
         }},
        {"FontNegativeSizeReadsAsEmptyField", "[Fonts]\nheader4 \"X\"--12-400-0-0\n", [](S s) {
             EXPECT_EQ(s.font(FontSlot::Header4).size, 0);
             EXPECT_EQ(s.font(FontSlot::Header4).font.weight, 12);
         }},
        {"FontNumbersSaturate", "[Fonts]\nheader5 \"X\"-99999-400-300-0\n", [](S s) {
             EXPECT_EQ(s.font(FontSlot::Header5).size, 32767);
             EXPECT_EQ(s.font(FontSlot::Header5).font.underline, 255);
         }},
        // Word values of the one-line sections.
        {"HostProgramVaxLynx", "[Internet host program name]\nvax_lynx\n",
         [](S s) { EXPECT_EQ(s.hostProgram, HostProgram::vax_lynx); }},
        {"HostProgramWwwInCapitals", "[Internet host program name]\nWWW\n",
         [](S s) { EXPECT_EQ(s.hostProgram, HostProgram::www); }},
        {"HostProgramUlvagent", "[Internet host program name]\nulvagent\n",
         [](S s) { EXPECT_EQ(s.hostProgram, HostProgram::ulvagent); }},
        {"HostProgramVaxWww", "[Internet host program name]\nvax_www\n",
         [](S s) { EXPECT_EQ(s.hostProgram, HostProgram::vax_www); }},
        {"HostProgramUnknownIsLynx", "[Internet host program name]\nwww\nmosaic\n",
         [](S s) { EXPECT_EQ(s.hostProgram, HostProgram::lynx); }},
        {"FlagsOffAndOn",
         "[Use local cache file]\nno\n[Clean cache on exit]\nyes\n[Save Settings on Exit]\nnope\n",
         [](S s) {
             EXPECT_FALSE(s.useLocalCache);
             EXPECT_TRUE(s.cleanCacheOnExit);
             EXPECT_FALSE(s.saveSettingsOnExit);
         }},
        {"TerminalWords", "[Terminal]\nEmulation TTY\ncolortype black/white\n", [](S s) {
             EXPECT_EQ(s.terminalEmulation, 1);
             EXPECT_EQ(s.terminalColors, 1);
         }},
        {"TerminalVt52AndGray", "[Terminal]\nemulation vt52\ncolortype gray\n", [](S s) {
             EXPECT_EQ(s.terminalEmulation, 3);
             EXPECT_EQ(s.terminalColors, 2);
         }},
        {"TransferDialogComprehensive", "[Transfer Dialog]\ncomprehensive\n",
         [](S s) { EXPECT_EQ(s.transferDialog, 1); }},
        {"TransferDialogNone", "[Transfer Dialog]\nnone\n", [](S s) { EXPECT_EQ(s.transferDialog, 0); }},
        {"TransferDialogUnknownIsSimple", "[Transfer Dialog]\nnone\nfancy\n",
         [](S s) { EXPECT_EQ(s.transferDialog, 3); }},
        {"Tickle30Seconds", "[Host Tickle Interval]\n30 seconds\n", [](S s) { EXPECT_EQ(s.tickleInterval, 2); }},
        {"Tickle10Minutes", "[Host Tickle Interval]\n10 minutes\n", [](S s) { EXPECT_EQ(s.tickleInterval, 5); }},
        {"Tickle1Minute", "[Host Tickle Interval]\n1 minute\n", [](S s) { EXPECT_EQ(s.tickleInterval, 3); }},
        {"TickleUnknownIsNone", "[Host Tickle Interval]\n5 minutes\nhourly\n",
         [](S s) { EXPECT_EQ(s.tickleInterval, 0); }},
    };
}

class SettingsReaderCase : public testing::TestWithParam<ReaderCase> {};

TEST_P(SettingsReaderCase, Reads)
{
    GetParam().check(ReadText(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(Reader, SettingsReaderCase, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<ReaderCase>& param) { return param.param.name; });

TEST(SettingsReader, MissingFileGivesDefaultsAndAnEmptyMediaTable)
{
    testfiles::ScratchDir dir;
    AppSettings settings;
    settings.mediaPrograms.push_back({".x", "y"});
    settings.redialCount = 3;
    ReadSettings(settings, dir.File("ulvane.ini"));
    EXPECT_EQ(settings, AppSettings{});
    EXPECT_TRUE(settings.mediaPrograms.empty());
}

TEST(SettingsReader, DefaultFontsMatchTheirTable)
{
    const AppSettings s;
    EXPECT_EQ(s.font(FontSlot::Normal).font.faceName, "Times New Roman");
    EXPECT_EQ(s.font(FontSlot::Terminal).font.faceName, "Terminal");
    EXPECT_EQ(s.font(HeaderSlot(1)).size, 20);
    EXPECT_EQ(s.font(HeaderSlot(5)).font.weight, 700);
    EXPECT_EQ(s.font(HeaderSlot(6)).font.italic, 1);
    EXPECT_EQ(s.font(HeaderSlot(6)).font.height, 11);
    for (const FontSetting& f : s.fonts)
        EXPECT_EQ(f.font.underline, 0);
}

TEST(SettingsReader, ListingReadsAsTheDefaultsWithLowerCaseFaces)
{
    testfiles::ScratchDir dir;
    testfiles::WriteAll(dir.File("ulvane.ini"), testfiles::DefaultListing());
    AppSettings settings;
    ReadSettings(settings, dir.File("ulvane.ini"));
    AppSettings expected;
    expected.mediaPrograms = {{".avi", "mplayer.exe"}, {".mov", "mplayer.exe"}, {".wri", "write.exe"},
                              {".gif", "lviewp1a.exe"}, {".jpg", "lviewp1a.exe"}, {".txt", "notepad.exe"}};
    expected.dialCommand = "atdt";
    expected.connectString = "connect";
    testfiles::LowerCaseFaces(expected);
    EXPECT_EQ(settings, expected);
}

} // namespace
