/*
 * Judges from received bytes alone whether a host is waiting at a login. JudgeHostStanding has
 * LastShownLine reduce the bytes to the last line with visible text, lowers its case and compares
 * it with the known prompts. LastShownLine replays the bytes in one pass and leaves each escape
 * sequence to SkipEscape, which returns the index where reading resumes. No state is kept between
 * calls.
 */
#include "retrieval/core/LoginPrompt.h"

#include <array>
#include <string_view>

namespace {

constexpr unsigned char kEsc = 27;

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string Lowered(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Index just past the escape sequence starting at `at` (an ESC).
size_t SkipEscape(const std::string& text, size_t at)
{
    size_t i = at + 1;
    if (i >= text.size())
        return i;
    if (text[i] == '[') {
        ++i;
        // For ESC [ 0 m the loop passes '0' (0x30) and stops at the final byte 'm' (0x6D), which
        // the + 1 then steps over. A sequence cut off by the end of the text gives an index past
        // size(), so callers must test with < and not with !=.
        while (i < text.size() && (static_cast<unsigned char>(text[i]) < 0x40 || text[i] == 0x7F))
            ++i;
        return i + 1;
    }
    if (text[i] == ']') {  // operating system command: up to BEL or ESC backslash
        while (++i < text.size() && text[i] != '\a' && static_cast<unsigned char>(text[i]) != kEsc) {
        }
        return i + 1;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x20 && static_cast<unsigned char>(text[i]) < 0x30)
        ++i;  // intermediates, then the final byte
    return i + 1;
}

}  // namespace

std::string LastShownLine(const std::string& recent)
{
    std::string last;
    std::string line;
    for (size_t i = 0; i < recent.size();) {
        const unsigned char c = static_cast<unsigned char>(recent[i]);
        if (c == kEsc) {
            i = SkipEscape(recent, i);
            continue;
        }
        ++i;
        if (c == '\n' || c == '\r') {
            // A blank line does not replace the last one: after "Password:\r\n" the '\n' finds
            // `line` empty and "Password:" stays.
            if (line.find_first_not_of(' ') != std::string::npos)
                last = line;
            line.clear();
        } else if (c == '\b') {
            if (!line.empty())
                line.pop_back();
        } else if (c >= 0x20 && c != 0x7F) {
            line += static_cast<char>(c);
        }
    }
    // A prompt usually comes without a line end, so the unfinished line counts too.
    if (line.find_first_not_of(' ') != std::string::npos)
        last = line;
    while (!last.empty() && last.back() == ' ')
        last.pop_back();
    return last;
}

HostStanding JudgeHostStanding(const std::string& recent, bool heardFromHost)
{
    // Tested first, because an empty text matches no prompt and would come out as AtShell.
    if (!heardFromHost)
        return HostStanding::Silent;
    const std::string line = Lowered(LastShownLine(recent));
    static constexpr std::array<std::string_view, 3> kPrompts = {"login:", "username:", "password:"};
    // Only the end of the line has to match, so "myhost login:" counts as well.
    for (std::string_view prompt : kPrompts)
        if (EndsWith(line, prompt))
            return HostStanding::AtLogin;
    if (line.find("login incorrect") != std::string::npos)
        return HostStanding::AtLogin;
    return HostStanding::AtShell;
}
