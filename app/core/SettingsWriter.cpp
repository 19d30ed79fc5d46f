// WriteSettings: the whole of ulvane.ini, section by section, each followed by
// an empty line. Written to ulvane.tmp and renamed over the old file.
#include <filesystem>
#include <fstream>

#include "app/core/Settings.h"
#include "app/core/SettingsText.h"
#include "ulvport/core/FileReplace.h"

namespace {

std::function<void()>& CleanCacheHook()
{
    static std::function<void()> hook;
    return hook;
}

const char* HandshakingWord(int handshaking)
{
    switch (handshaking) {
    case 1: return "xon/xoff";
    case 2: return "hardware";
    case 3: return "both";
    default: return "none";
    }
}

const char* HostProgramWord(HostProgram program)
{
    switch (program) {
    case HostProgram::ulvagent: return "ulvagent";
    case HostProgram::lynx: return "lynx";
    case HostProgram::www: return "www";
    case HostProgram::vax_www: return "vax_www";
    case HostProgram::vax_lynx: return "vax_lynx";
    }
    return "lynx";
}

const char* EmulationWord(int emulation)
{
    switch (emulation) {
    case 1: return "TTY";
    case 2: return "ANSI";
    case 3: return "VT52";
    default: return "VT100";
    }
}

const char* ColorsWord(int colors)
{
    switch (colors) {
    case 1: return "Black/White";
    case 2: return "Gray";
    default: return "Color";
    }
}

const char* TransferDialogWord(int style)
{
    switch (style) {
    case 0: return "none";
    case 1: return "comprehensive";
    default: return "simple";
    }
}

const char* TickleWord(int interval)
{
    static const char* const kWords[] = {"none",     "10 seconds", "30 seconds",
                                         "1 minute", "5 minutes",  "10 minutes"};
    return interval >= 0 && interval <= 5 ? kWords[interval] : "none";
}

const char* YesNo(bool on) { return on ? "yes" : "no"; }

// The order the fonts appear in [Fonts].
constexpr FontSlot kWrittenFontOrder[] = {
    FontSlot::Normal,  FontSlot::Header1, FontSlot::Header2,    FontSlot::Header3, FontSlot::Header4,
    FontSlot::Header5, FontSlot::Header6, FontSlot::FixedWidth, FontSlot::Terminal,
};

void WriteMedia(std::ostream& out, const AppSettings& s)
{
    out << "[Ulvane media file extensions]\n";
    if (s.mediaPrograms.empty()) {
        out << ".avi mplayer.exe\n"
               ".mov mplayer.exe\n"
               ".wri write.exe\n"
               ".gif lviewp1a.exe\n"
               ".jpg lviewp1a.exe\n"
               ".txt notepad.exe\n";
    }
    for (const MediaProgram& entry : s.mediaPrograms)
        out << entry.extension << ' ' << entry.program << '\n';
    out << '\n';
}

void WriteDial(std::ostream& out, AppSettings& s)
{
    // The modem strings are kept upper-cased from now on.
    for (std::string* text : {&s.dialPrefix, &s.dialSuffix, &s.dialCommand, &s.modemInitString,
                              &s.connectString})
        AsciiUpperInPlace(*text);
    const bool ownCommand = !s.dialCommand.empty() && !StartsWith(s.dialCommand, "ATD");
    out << "[Dial]\n"
        << "ring " << (s.pulseDialing ? "pulse" : "tone") << '\n'
        << "redial " << s.redialCount << '\n'
        << "timeout " << s.dialTimeout << '\n'
        << "prefix " << s.dialPrefix << '\n'
        << "suffix " << s.dialSuffix << '\n'
        << "command " << (ownCommand ? s.dialCommand : s.pulseDialing ? "ATDP" : "ATDT") << '\n'
        << "initial string " << s.modemInitString << '\n'
        << "connect string " << s.connectString << "\n\n";
}

void WriteFonts(std::ostream& out, const AppSettings& s)
{
    out << "[Fonts]\n";
    for (FontSlot slot : kWrittenFontOrder) {
        const FontSetting& f = s.font(slot);
        out << FontKey(slot) << " \"" << f.font.faceName << "\"-" << f.size << '-' << f.font.weight
            << '-' << int{f.font.underline} << '-' << int{f.font.italic} << '\n';
    }
    out << '\n';
}

void WriteSection(std::ostream& out, const char* header, const std::string& value)
{
    out << header << '\n' << value << "\n\n";
}

// Lines the first file format did not have: written only when they differ
// from their defaults, so a file of defaults stays exactly as it was.
void WriteShellAccountExtras(std::ostream& out, const AppSettings& s)
{
    if (s.compressPages)
        out << "compress yes\n";
}

void WriteTerminalExtras(std::ostream& out, const AppSettings& s)
{
    if (!s.autoZmodemReceive)
        out << "autozmodem no\n";
}

void WritePictureLimit(std::ostream& out, const AppSettings& s)
{
    if (s.largestPictureKb > 0)
        WriteSection(out, "[Largest picture to fetch]", std::to_string(s.largestPictureKb));
}

void WriteAll(std::ostream& out, AppSettings& s)
{
    WriteMedia(out, s);
    out << "[Port]\n"
        << "port com" << s.portNumber << '\n'
        << "speed " << s.portSpeed << '\n'
        << "setting " << s.portFraming << '\n'
        << "handshaking " << HandshakingWord(s.handshaking) << "\n\n";
    WriteDial(out, s);
    WriteSection(out, "[Modem]", std::to_string(s.modemType));
    out << "[Shell Account Setup]\n"
        << "download " << s.hostDownloadCommand << '\n'
        << "remove " << s.hostRemoveCommand << '\n'
        << "prefix " << s.hostCommandPrefix << '\n'
        << "suffix " << s.hostCommandSuffix << '\n';
    WriteShellAccountExtras(out, s);
    out << '\n';
    WriteSection(out, "[Internet host program name]", HostProgramWord(s.hostProgram));
    WriteSection(out, "[Load in-line image]", YesNo(s.loadInlineImages));
    WritePictureLimit(out, s);
    WriteSection(out, "[Use local cache file]", YesNo(s.useLocalCache));
    WriteSection(out, "[Clean cache on exit]", YesNo(s.cleanCacheOnExit));
    if (s.cleanCacheOnExit && CleanCacheHook())
        CleanCacheHook()();
    WriteSection(out, "[Homepage]", s.homepageFile);
    WriteSection(out, "[Hot list]", s.hotListFile);
    WriteSection(out, "[HTML Source File Editor]", s.htmlSourceEditor);
    WriteFonts(out, s);
    out << "[Terminal]\n"
        << "emulation " << EmulationWord(s.terminalEmulation) << '\n'
        << "colortype " << ColorsWord(s.terminalColors) << '\n';
    WriteTerminalExtras(out, s);
    out << '\n';
    WriteSection(out, "[Transfer Dialog]", TransferDialogWord(s.transferDialog));
    WriteSection(out, "[Host Tickle Interval]", TickleWord(s.tickleInterval));
    // Only ever written while saving at exit is on.
    WriteSection(out, "[Save Settings on Exit]", "yes");
}

} // namespace

std::string SettingsTempPath(const std::string& iniPath)
{
    return (std::filesystem::path(iniPath).parent_path() / "ulvane.tmp").string();
}

void SetCleanCacheHook(std::function<void()> cleanAll)
{
    CleanCacheHook() = std::move(cleanAll);
}

bool WriteSettings(AppSettings& settings, const std::string& iniPath)
{
    const std::string tempPath = SettingsTempPath(iniPath);
    std::ofstream out(tempPath, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    WriteAll(out, settings);
    out.close();
    if (out.fail()) {
        std::error_code error;
        std::filesystem::remove(tempPath, error);
        return false;
    }
    return ulvport::ReplaceFileWith(tempPath, iniPath);
}
