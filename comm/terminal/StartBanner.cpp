#include "comm/terminal/StartBanner.h"

namespace {

constexpr const char* kProduct = "Ulvane";
constexpr const char* kYellow = "\x1b[33m";
constexpr const char* kWhite = "\x1b[37m";
constexpr const char* kCyan = "\x1b[36m";
constexpr const char* kLineEnd = "\r\n";

} // namespace

std::string TerminalStartBanner()
{
    std::string text;
    text += std::string(kYellow) + kProduct + kWhite + kLineEnd;
    text += kLineEnd;
    text += std::string("  ") + kYellow + kProduct + kWhite + " is a full feature ";
    text += std::string(kCyan) + "WWW Internet browser" + kWhite + " which does NOT" + kLineEnd;
    text += std::string("  require a SLIP/PPP connection.") + kLineEnd;
    text += kLineEnd;
    return text;
}
