#include "ulvport/core/emulator/StreamAdapter.h"

namespace ulvport {

size_t TtyAdapter::Translate(const uint8_t* data, size_t len, AdapterOutput& out)
{
    for (size_t i = 0; i < len; ++i) {
        const uint8_t byte = data[i];
        // Bytes from 0x80 up are text (UTF-8); libvterm reads no C1 controls in UTF-8 mode.
        if ((byte >= 0x20 && byte != 0x7F) || IsBasicControl(byte))
            out.toScreen.push_back(static_cast<char>(byte));
    }
    return len;
}

}  // namespace ulvport
