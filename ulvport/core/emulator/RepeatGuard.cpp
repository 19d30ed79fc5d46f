#include "ulvport/core/emulator/RepeatGuard.h"

#include <algorithm>

namespace ulvport {

namespace {

constexpr int kMostRepeats = 10000;

}  // namespace

bool RepeatGuard::IsRepeat(std::string_view params, char finalByte)
{
    return finalByte == 'b' && std::all_of(params.begin(), params.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int RepeatGuard::Count(std::string_view params)
{
    int count = 0;
    for (char digit : params)
        count = std::min(kMostRepeats, count * 10 + (digit - '0'));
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
