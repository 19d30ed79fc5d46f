#include "ulvport/core/emulator/RepeatGuard.h"

#include <algorithm>

namespace ulvport {

namespace {

constexpr int kMostRepeats = 10000;

}  // namespace

// libvterm takes any CSI ... b without a leader or intermediate bytes for
// REP, whatever its parameters look like.
bool RepeatGuard::IsRepeat(std::string_view params, char finalByte)
{
    if (finalByte != 'b')
        return false;
    if (!params.empty() && params.front() >= '<' && params.front() <= '?')
        return false;
    return std::none_of(params.begin(), params.end(), [](char c) { return c >= 0x20 && c < 0x30; });
}

// The first parameter, at least 1.
int RepeatGuard::Count(std::string_view params)
{
    int count = 0;
    for (char digit : params) {
        if (digit < '0' || digit > '9')
            break;
        count = std::min(kMostRepeats, count * 10 + (digit - '0'));
    }
    return std::max(count, 1);
}

void RepeatGuard::NoteText(std::string_view text)
{
    // NUL and DEL are ignored by the screen; any other control forgets.
    for (size_t i = text.size(); i > 0; --i) {
        const char byte = text[i - 1];
        const auto code = static_cast<unsigned char>(byte);
        if (code == 0 || code == 0x7F)
            continue;
        if (code >= 0x20 && code < 0x80)
            m_last.assign(1, byte);
        else
            m_last.clear();
        return;
    }
}

}  // namespace ulvport
