#pragma once
// Command ids and menu texts of the terminal window's menu. The menu bar and
// the view's handlers both read them from here.

#include <array>

#include "resources/CommandIds.h"

namespace TermCmd {
constexpr int CaptureStandard = 33780;
constexpr int CaptureBinary = 33781;
constexpr int CaptureVisible = 33782;
constexpr int CaptureDialog = 33779; // the session log: starts it, or stops it
constexpr int EmulationTty = 33775;
constexpr int EmulationAnsi = 33776;
constexpr int EmulationVt52 = 33777;
constexpr int EmulationVt100 = 33778;
constexpr int ColorsColor = 33784;
constexpr int ColorsBlackWhite = 33786;
constexpr int ColorsGray = 33785;
constexpr int ProtocolXmodemChecksum = 33789;
constexpr int ProtocolXmodemCrc = 33790;
constexpr int ProtocolXmodem1K = 33791;
constexpr int ProtocolYmodem = 33793;
constexpr int ProtocolYmodemG = 33792;
constexpr int ProtocolZmodem = 33794;
constexpr int ProtocolKermit = 33795;
constexpr int ProtocolCompuServeBPlus = 33796;
constexpr int Download = Cmd::Download;
constexpr int Upload = Cmd::Upload;
constexpr int AutoZmodemDownload = 33920; // a sender's ZRQINIT starts a download
constexpr int Font = 33783;
constexpr int Copy = 57634;
constexpr int Paste = 57637;
constexpr int Clear = 32769;
constexpr int PhoneBook = Cmd::TerminalPhoneBook;
} // namespace TermCmd

// A menu choice that sets one value of the comm object.
struct TermChoice {
    int id;
    const char* text;
    int value;
};

inline constexpr std::array<TermChoice, 3> kCaptureChoices = {{
    {TermCmd::CaptureStandard, "&Standard", 0},
    {TermCmd::CaptureBinary, "&Binary", 1},
    {TermCmd::CaptureVisible, "&Visible", 2},
}};

inline constexpr std::array<TermChoice, 4> kEmulationChoices = {{
    {TermCmd::EmulationTty, "&TTY", 1},
    {TermCmd::EmulationAnsi, "&Ansi", 2},
    {TermCmd::EmulationVt52, "VT&52", 3},
    {TermCmd::EmulationVt100, "VT&100", 4},
}};

inline constexpr std::array<TermChoice, 3> kColorChoices = {{
    {TermCmd::ColorsColor, "&Color", 0},
    {TermCmd::ColorsBlackWhite, "&Black && White", 1},
    {TermCmd::ColorsGray, "&Gray Shades", 2},
}};

inline constexpr std::array<TermChoice, 8> kProtocolChoices = {{
    {TermCmd::ProtocolXmodemChecksum, "XModem Checksum", 0},
    {TermCmd::ProtocolXmodemCrc, "XModem CRC", 1},
    {TermCmd::ProtocolXmodem1K, "XModem 1K", 2},
    {TermCmd::ProtocolYmodem, "&YModem", 3},
    {TermCmd::ProtocolYmodemG, "YModem-&G", 4},
    {TermCmd::ProtocolZmodem, "&ZModem", 5},
    {TermCmd::ProtocolKermit, "&Kermit", 6},
    {TermCmd::ProtocolCompuServeBPlus, "&Compuserve B+", 7},
}};
