#pragma once
// What one read of the modem's answer means, and the dial command the modem
// is sent. Both work on text only; the Dialing dialog does the reading and
// the sending.

#include <string>
#include <vector>

#include "state/core/AppSettings.h"

namespace dialer {

enum class Answer { Nothing = 0, Connect = 1, Busy = 2, NoDialTone = 3, NoCarrier = 4, Ring = 5 };

struct AnswerReading {
    Answer result = Answer::Nothing;
    std::string statusBar;    // the frame's status text
    std::string terminalText; // shown on the terminal; empty when nothing is
};

constexpr std::size_t kAnswerReadSize = 48;
constexpr std::size_t kAnswerKept = 47;
constexpr std::size_t kConnectShown = 13;

// Upper-cases the letters A to Z only, in place.
void UpperCaseAscii(std::string& text);

// `answer` is what one read brought (at most 47 bytes are kept); it is
// upper-cased in place. An empty `connectString` becomes "CONNECT"; it is
// upper-cased in place too. A connect answer shows its first 13 printable
// characters from the connect string on.
AnswerReading ReadModemAnswer(std::string& answer, std::string& connectString);

// The pieces of the dial command for `number`, in the order they are sent:
// "ATD" and the tone or pulse letter (or the dial command itself when it does
// not begin with "ATD"), the prefix, the number, the suffix and "\r\n".
// `settings.dialCommand` is upper-cased in place.
std::vector<std::string> DialCommandPieces(AppSettings& settings, const std::string& number);

} // namespace dialer
