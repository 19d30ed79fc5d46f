#include "ulvport/core/emulator/RepeatGuard.h"

#include <algorithm>

namespace ulvport {

bool RepeatGuard::IsRepeat(std::string_view params, char finalByte)
{
    return finalByte == 'b' && std::all_of(params.begin(), params.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void RepeatGuard::NoteText(std::string_view text)
{
    // Controls leave the last character as it was.
    for (size_t i = text.size(); i > 0; --i) {
        const auto byte = static_cast<unsigned char>(text[i - 1]);
        if (byte < 0x20 || byte == 0x7F)
            continue;
        m_allowed = byte < 0x80;
        return;
    }
}

}  // namespace ulvport
