/*
 * Passes printable bytes, UTF-8 text and basic controls through m_text to the screen; any other
 * byte is dropped and also ends an unfinished character.
 */
#include "ulvport/core/emulator/StreamAdapter.h"

#include <string_view>

namespace ulvport {

size_t TtyAdapter::Translate(const uint8_t* data, size_t len, AdapterOutput& out)
{
    for (size_t i = 0; i < len; ++i) {
        const uint8_t byte = data[i];
        // Bytes from 0x80 up are text (UTF-8).
        if ((byte >= 0x20 && byte != 0x7F) || IsBasicControl(byte))
            m_text.Append(std::string_view(reinterpret_cast<const char*>(data + i), 1), out.toScreen);
        else
            m_text.Break();
    }
    return len;
}

}  // namespace ulvport
