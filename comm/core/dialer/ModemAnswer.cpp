#include "comm/core/dialer/ModemAnswer.h"

namespace dialer {

void UpperCaseAscii(std::string& text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
}

namespace {

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// The printable characters of the answer, in order, at most `limit` of them.
std::string PrintableCharacters(const std::string& answer, std::size_t limit)
{
    std::string shown;
    for (char c : answer) {
        const auto code = static_cast<unsigned char>(c);
        if (code >= 32 && code <= 126 && shown.size() < limit)
            shown += c;
    }
    return shown;
}

} // namespace

AnswerReading ReadModemAnswer(std::string& answer, std::string& connectString)
{
    if (answer.size() > kAnswerKept)
        answer.resize(kAnswerKept);
    UpperCaseAscii(answer);
    if (connectString.empty())
        connectString = "CONNECT";
    UpperCaseAscii(connectString);

    AnswerReading reading;
    if (const std::size_t at = answer.find(connectString); at != std::string::npos) {
        // From the connect word on: the modem's echo of the dial command may
        // come in the same read, ahead of its answer.
        const std::string shown = PrintableCharacters(answer.substr(at), kConnectShown);
        reading.result = Answer::Connect;
        reading.statusBar = shown;
        reading.terminalText = "\r\n" + shown + "\r\n\r\n";
    } else if (Contains(answer, "BUSY")) {
        reading = {Answer::Busy, "Busy", ""};
    } else if (Contains(answer, "NO DIAL TONE")) {
        reading = {Answer::NoDialTone, "No Dial Tone", ""};
    } else if (Contains(answer, "NO CARRIER")) {
        reading = {Answer::NoCarrier, "No Carrier", ""};
    } else if (Contains(answer, "RING")) {
        reading = {Answer::Ring, "Ringing", ""};
    } else {
        reading = {Answer::Nothing, "Dialing", ""};
    }
    return reading;
}

std::vector<std::string> DialCommandPieces(AppSettings& settings, const std::string& number)
{
    std::vector<std::string> pieces;
    UpperCaseAscii(settings.dialCommand);
    if (settings.dialCommand.empty() || settings.dialCommand.rfind("ATD", 0) == 0) {
        pieces.push_back("ATD");
        pieces.push_back(settings.pulseDialing ? "P" : "T");
    } else {
        pieces.push_back(settings.dialCommand);
    }
    if (!settings.dialPrefix.empty())
        pieces.push_back(settings.dialPrefix);
    pieces.push_back(number);
    if (!settings.dialSuffix.empty())
        pieces.push_back(settings.dialSuffix);
    pieces.push_back("\r\n");
    return pieces;
}

} // namespace dialer
