// ReadSettings: the tolerant line reader of ulvane.ini. Headers are found
// anywhere in a line, a setting line is its key plus exactly one space or tab,
// and the value starts right after that one separator.
#include <algorithm>
#include <array>
#include <limits>
#include <utility>
#include <fstream>
#include <optional>
#include <string_view>

#include "app/core/Settings.h"
#include "app/core/SettingsText.h"

namespace {

enum class Section {
    None,
    Media,
    Port,
    Dial,
    HostProgramName,
    LoadInlineImages,
    LargestPicture,
    UseLocalCache,
    CleanCacheOnExit,
    Fonts,
    Terminal,
    TickleInterval,
    Modem,
    ShellAccount,
    Homepage,
    HotList,
    SourceEditor,
    TransferDialog,
    SaveOnExit,
};

struct HeaderText {
    std::string_view text;
    Section section;
};

// Tested in this order: the first header found anywhere in the line wins.
constexpr std::array<HeaderText, 18> kHeaders{{
    {"[ulvane media file extensions]", Section::Media},
    {"[port]", Section::Port},
    {"[dial]", Section::Dial},
    {"[internet host program name]", Section::HostProgramName},
    {"[load in-line image]", Section::LoadInlineImages},
    {"[largest picture to fetch]", Section::LargestPicture},
    {"[use local cache file]", Section::UseLocalCache},
    {"[clean cache on exit]", Section::CleanCacheOnExit},
    {"[fonts]", Section::Fonts},
    {"[terminal]", Section::Terminal},
    {"[host tickle interval]", Section::TickleInterval},
    {"[modem]", Section::Modem},
    {"[shell account setup]", Section::ShellAccount},
    {"[homepage]", Section::Homepage},
    {"[hot list]", Section::HotList},
    {"[html source file editor]", Section::SourceEditor},
    {"[transfer dialog]", Section::TransferDialog},
    {"[save settings on exit]", Section::SaveOnExit},
}};

std::optional<Section> HeaderIn(std::string_view lowered)
{
    for (const HeaderText& header : kHeaders)
        if (lowered.find(header.text) != std::string_view::npos)
            return header.section;
    return std::nullopt;
}

// The value after "key " or "key\t" at the start of the line.
std::optional<std::string_view> ValueAfterKey(std::string_view line, std::string_view key)
{
    if (line.size() <= key.size() || !StartsWith(line, key))
        return std::nullopt;
    const char separator = line[key.size()];
    if (separator != ' ' && separator != '\t')
        return std::nullopt;
    return line.substr(key.size() + 1);
}

// The value up to the first of the stop characters, at most limit characters.
std::string UpTo(std::string_view value, std::string_view stops, std::size_t limit)
{
    return Cut(value.substr(0, value.find_first_of(stops)), limit);
}

std::string RestOfLine(std::string_view value, std::size_t limit)
{
    return Cut(WithoutLastChar(value), limit);
}

template <typename Int>
Int Saturated(long value)
{
    return static_cast<Int>(ClampToRange(value, std::numeric_limits<Int>::min(),
                                         std::numeric_limits<Int>::max()));
}

bool IsOn(std::string_view value, std::string_view word) { return StartsWith(value, word); }

class SettingsFileReader {
public:
    SettingsFileReader(AppSettings& settings) : m_s(settings) {}

    // Handles one piece of the file; false ends the read.
    bool Line(std::string original);

private:
    bool MediaLine(std::string_view line, std::string_view original);
    void PortLine(std::string_view line);
    void DialLine(std::string_view line);
    void ShellAccountLine(std::string_view lowered, std::string_view original);
    void FontLine(std::string_view line);
    void TerminalLine(std::string_view line);
    void HostProgramLine(std::string_view line);
    void TickleLine(std::string_view line);

    AppSettings& m_s;
    Section m_section = Section::None;
};

bool SettingsFileReader::Line(std::string original)
{
    // The line is a C string: a NUL byte ends it.
    original.resize(std::min(original.size(), original.find('\0')));
    std::string lowered = original;
    AsciiLowerInPlace(lowered);

    if (std::optional<Section> header = HeaderIn(lowered)) {
        m_section = *header;
        return true;
    }
    const std::size_t shortest = m_section == Section::Modem ? 1 : 2;
    if (m_section == Section::None || lowered.size() <= shortest)
        return true;

    const std::string_view line = lowered;
    switch (m_section) {
    case Section::None: break;
    case Section::Media: return MediaLine(line, original);
    case Section::Port: PortLine(line); break;
    case Section::Dial: DialLine(line); break;
    case Section::HostProgramName: HostProgramLine(line); break;
    case Section::LoadInlineImages: m_s.loadInlineImages = !IsOn(line, "no"); break;
    case Section::LargestPicture:
        m_s.largestPictureKb = ClampToRange(DecimalValue(line), 0, SettingLimits::kLargestPictureKbMax);
        break;
    case Section::UseLocalCache: m_s.useLocalCache = !IsOn(line, "no"); break;
    case Section::CleanCacheOnExit: m_s.cleanCacheOnExit = IsOn(line, "yes"); break;
    case Section::Fonts: FontLine(line); break;
    case Section::Terminal: TerminalLine(line); break;
    case Section::TickleInterval: TickleLine(line); break;
    case Section::Modem: m_s.modemType = Saturated<std::int16_t>(DecimalValue(line)); break;
    case Section::ShellAccount: ShellAccountLine(line, original); break;
    // Paths and program names keep their case: on this system "Home.htm" and
    // "home.htm" are two files.
    case Section::Homepage: m_s.homepageFile = RestOfLine(original, SettingLimits::kFileSetting); break;
    case Section::HotList: m_s.hotListFile = RestOfLine(original, SettingLimits::kFileSetting); break;
    case Section::SourceEditor:
        m_s.htmlSourceEditor = RestOfLine(original, SettingLimits::kFileSetting);
        break;
    case Section::TransferDialog:
        m_s.transferDialog = IsOn(line, "none") ? 0 : IsOn(line, "comprehensive") ? 1 : 3;
        break;
    case Section::SaveOnExit: m_s.saveSettingsOnExit = IsOn(line, "yes"); break;
    }
    return true;
}

bool SettingsFileReader::MediaLine(std::string_view line, std::string_view original)
{
    const std::size_t space = line.find(' ');
    const bool hasLineFeed = line.back() == '\n';
    if (space == std::string_view::npos || space == 0 ||
        (space == line.size() - 1 && !hasLineFeed))
        return false;
    MediaProgram entry;
    entry.extension = Cut(line.substr(0, space), SettingLimits::kExtension);
    entry.program = std::string(WithoutLastChar(original.substr(space + 1)));
    if (m_s.mediaPrograms.size() == m_s.mediaPrograms.capacity())
        m_s.mediaPrograms.reserve(m_s.mediaPrograms.size() + 256);
    m_s.mediaPrograms.push_back(std::move(entry));
    return true;
}

void SettingsFileReader::PortLine(std::string_view line)
{
    if (auto v = ValueAfterKey(line, "port")) {
        m_s.portNumber = IsOn(*v, "com1") ? 1 : IsOn(*v, "com3") ? 3 : IsOn(*v, "com4") ? 4 : 2;
    } else if (auto speed = ValueAfterKey(line, "speed")) {
        m_s.portSpeed = RestOfLine(*speed, SettingLimits::kPortText);
    } else if (auto framing = ValueAfterKey(line, "setting")) {
        m_s.portFraming = RestOfLine(*framing, SettingLimits::kPortText);
    } else if (auto hs = ValueAfterKey(line, "handshaking")) {
        m_s.handshaking = IsOn(*hs, "xon/xoff") ? 1 : IsOn(*hs, "hardware") ? 2 : IsOn(*hs, "both") ? 3 : 0;
    }
}

void SettingsFileReader::DialLine(std::string_view line)
{
    using namespace SettingLimits;
    constexpr std::string_view kWordEnd = " \t\r\n";
    struct DialText {
        std::string_view key;
        std::string AppSettings::*field;
        std::size_t limit;
    };
    static constexpr DialText kTexts[] = {
        {"prefix", &AppSettings::dialPrefix, kDialText},
        {"suffix", &AppSettings::dialSuffix, kDialText},
        {"command", &AppSettings::dialCommand, kDialText},
        {"initial string", &AppSettings::modemInitString, kModemInit},
        {"connect string", &AppSettings::connectString, kDialText},
    };
    if (auto ring = ValueAfterKey(line, "ring")) {
        m_s.pulseDialing = IsOn(*ring, "pulse");
        return;
    }
    if (auto redial = ValueAfterKey(line, "redial")) {
        m_s.redialCount = ClampToRange(DecimalValue(*redial), kRedialMin, kRedialMax);
        return;
    }
    if (auto timeout = ValueAfterKey(line, "timeout")) {
        m_s.dialTimeout = ClampToRange(DecimalValue(*timeout), kTimeoutMin, kTimeoutMax);
        return;
    }
    for (const DialText& text : kTexts) {
        if (auto v = ValueAfterKey(line, text.key)) {
            m_s.*text.field = UpTo(*v, kWordEnd, text.limit);
            return;
        }
    }
}

void SettingsFileReader::ShellAccountLine(std::string_view lowered, std::string_view original)
{
    static constexpr std::pair<std::string_view, std::string AppSettings::*> kKeys[] = {
        {"download", &AppSettings::hostDownloadCommand},
        {"remove", &AppSettings::hostRemoveCommand},
        {"prefix", &AppSettings::hostCommandPrefix},
        {"suffix", &AppSettings::hostCommandSuffix},
    };
    if (auto compress = ValueAfterKey(lowered, "compress")) {
        m_s.compressPages = IsOn(*compress, "yes");
        return;
    }
    for (const auto& [key, field] : kKeys) {
        if (ValueAfterKey(lowered, key)) {
            // Matched without regard to case, taken with its case and spaces.
            m_s.*field = UpTo(original.substr(key.size() + 1), "\r\n", SettingLimits::kHostCommand);
            return;
        }
    }
}

void SettingsFileReader::FontLine(std::string_view line)
{
    for (int slot = 0; slot < kFontSlotCount; ++slot) {
        const auto v = ValueAfterKey(line, FontKey(static_cast<FontSlot>(slot)));
        if (!v)
            continue;
        FontSetting& setting = m_s.fonts[static_cast<std::size_t>(slot)];
        setting.font = LogFont{};

        // The face follows the opening quote and runs to the closing one.
        std::string_view rest = v->substr(std::min<std::size_t>(1, v->size()));
        const std::size_t quote = rest.find('"');
        std::string_view face = rest.substr(0, quote);
        if (quote == std::string_view::npos)
            face = face.substr(0, face.find_first_of("\r\n"));
        setting.font.faceName = Cut(face, SettingLimits::kFaceName);
        rest = quote == std::string_view::npos ? std::string_view{}
                                               : rest.substr(std::min(quote + 2, rest.size()));

        // size-weight-underline-italic, each field up to the next '-'.
        auto nextField = [&rest]() {
            const std::size_t dash = rest.find('-');
            const std::string_view field = rest.substr(0, dash);
            rest = dash == std::string_view::npos ? std::string_view{} : rest.substr(dash + 1);
            return DecimalValue(field);
        };
        const long size = nextField();
        setting.size = Saturated<std::int16_t>(size);
        setting.font.height = setting.size;
        setting.font.weight = Saturated<std::int16_t>(nextField());
        setting.font.underline = Saturated<std::uint8_t>(nextField());
        setting.font.italic = Saturated<std::uint8_t>(DecimalValue(rest));
        return;
    }
}

void SettingsFileReader::TerminalLine(std::string_view line)
{
    if (auto emulation = ValueAfterKey(line, "emulation")) {
        const std::string_view v = *emulation;
        m_s.terminalEmulation = IsOn(v, "tty") ? 1 : IsOn(v, "ansi") ? 2 : IsOn(v, "vt52") ? 3 : 4;
    } else if (auto colors = ValueAfterKey(line, "colortype")) {
        m_s.terminalColors = IsOn(*colors, "gray") ? 2 : IsOn(*colors, "black/white") ? 1 : 0;
    } else if (auto autoZmodem = ValueAfterKey(line, "autozmodem")) {
        m_s.autoZmodemReceive = !IsOn(*autoZmodem, "no");
    }
}

void SettingsFileReader::HostProgramLine(std::string_view line)
{
    if (IsOn(line, "ulvagent"))
        m_s.hostProgram = HostProgram::ulvagent;
    else if (IsOn(line, "www"))
        m_s.hostProgram = HostProgram::www;
    else if (IsOn(line, "vax_lynx"))
        m_s.hostProgram = HostProgram::vax_lynx;
    else if (IsOn(line, "vax_www"))
        m_s.hostProgram = HostProgram::vax_www;
    else
        m_s.hostProgram = HostProgram::lynx;
}

void SettingsFileReader::TickleLine(std::string_view line)
{
    static constexpr std::string_view kWords[] = {"10 second", "30 second", "1 minute", "5 minute",
                                                  "10 minute"};
    m_s.tickleInterval = 0;
    for (int i = 0; i < 5; ++i)
        if (IsOn(line, kWords[i])) {
            m_s.tickleInterval = i + 1;
            return;
        }
}

} // namespace

void ReadSettings(AppSettings& settings, const std::string& iniPath)
{
    settings = AppSettings{};
    std::ifstream file(iniPath, std::ios::binary);
    if (!file)
        return;
    settings.mediaPrograms.reserve(256);
    SettingsFileReader reader(settings);
    ConfigLineReader lines(file, ConfigLineReader::Mode::Text);
    std::string piece;
    while (lines.Next(piece))
        if (!reader.Line(piece))
            break;
}
