#pragma once
// Every user setting of ulvane.ini, held once by the application and handed to the rooms.
// Member initialisers are the values in force when the file is missing or silent.
// Text fields keep the lengths of the file format; the reader cuts longer values.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/core/FontRecords.h"
#include "state/core/HostProgram.h"

// Lengths of the text fields (characters, without a terminator).
namespace SettingLimits {
inline constexpr std::size_t kExtension = 4;
inline constexpr std::size_t kPortText = 9;       // portSpeed, portFraming
inline constexpr std::size_t kDialText = 20;      // prefix, suffix, command, connect string
inline constexpr std::size_t kModemInit = 40;
inline constexpr std::size_t kHostCommand = 21;   // the four shell-account values
inline constexpr std::size_t kFileSetting = 127;  // homepage, hot list, editor
inline constexpr std::size_t kFaceName = kLogFontFaceMax;
inline constexpr int kRedialMin = 1, kRedialMax = 999;
inline constexpr int kTimeoutMin = 3, kTimeoutMax = 9999;
inline constexpr int kLargestPictureKbMax = 1024 * 1024;  // 1 GB: beyond any picture
} // namespace SettingLimits

// The key of a slot's line in [Fonts] ("normal", "header1", ..., "terminal").
const char* FontKey(FontSlot slot);

struct MediaProgram {
    std::string extension;  // with its dot, up to 4 characters: ".htm"
    std::string program;

    bool operator==(const MediaProgram&) const = default;
};

struct AppSettings {
    // Viewer per file extension. Empty unless the file names some; the six
    // well-known viewers exist only in the writer.
    std::vector<MediaProgram> mediaPrograms;

    // [Port]
    int portNumber = 2;                 // COM1..COM4
    std::string portSpeed = "9600";
    std::string portFraming = "n,8,1";
    int handshaking = 0;                // 0 none, 1 XON/XOFF, 2 hardware, 3 both

    // [Dial]
    bool pulseDialing = false;
    int redialCount = 10;               // 1..999
    int dialTimeout = 45;               // seconds, 3..9999
    std::string dialPrefix;
    std::string dialSuffix;
    std::string dialCommand;            // empty or "ATD..." means ATDT/ATDP by pulseDialing
    std::string modemInitString;
    std::string connectString = "CONNECT";

    // [Modem]
    int modemType = 0;

    // [Shell Account Setup]; case is kept, spaces belong to the value.
    std::string hostDownloadCommand;
    std::string hostRemoveCommand;
    std::string hostCommandPrefix;
    std::string hostCommandSuffix;
    // "compress yes" in the section, written only when on: ulvagent sends
    // pages gzipped (-z). Off by default, as an older ulvagent refuses -z.
    bool compressPages = false;

    HostProgram hostProgram = HostProgram::lynx;
    bool loadInlineImages = true;
    // [Largest picture to fetch], written only when set: the inline image
    // run skips pictures larger than this many kilobytes; 0 fetches all.
    int largestPictureKb = 0;
    bool useLocalCache = true;
    bool cleanCacheOnExit = false;

    std::string homepageFile = "homepage.htm";
    std::string hotListFile = "hotlist.lst";
    std::string htmlSourceEditor = "notepad.exe";

    std::array<FontSetting, kFontSlotCount> fonts = DefaultFonts();

    int terminalEmulation = 4;          // 1 TTY, 2 ANSI, 3 VT52, 4 VT100
    int terminalColors = 0;             // 0 colour, 1 black and white, 2 gray shades
    // "autozmodem no" in [Terminal], written only when off: a sender's ZRQINIT
    // on the terminal starts a ZMODEM download at once.
    bool autoZmodemReceive = true;
    int transferDialog = 3;             // 0 none, 1 comprehensive, 3 simple
    int tickleInterval = 0;             // 0 none, 1 10 s, 2 30 s, 3 1 min, 4 5 min, 5 10 min
    bool saveSettingsOnExit = true;

    FontSetting& font(FontSlot slot) { return fonts[static_cast<std::size_t>(slot)]; }
    const FontSetting& font(FontSlot slot) const { return fonts[static_cast<std::size_t>(slot)]; }

    static std::array<FontSetting, kFontSlotCount> DefaultFonts();

    bool operator==(const AppSettings&) const = default;
};
