// ANSI as BBS screens and ANSI.SYS speak it: every byte that is not a control
// of the console is a code page 437 glyph, FF and ESC[2J clear and home, ESC[s
// and ESC[u save and restore the cursor. Only the escapes a PC console knows
// reach libvterm, so no stray byte opens a control string that eats the screen.
#pragma once

#include "ulvport/core/emulator/RepeatGuard.h"
#include "ulvport/core/emulator/StreamAdapter.h"

#include <string>
#include <string_view>

namespace ulvport {

class AnsiBbsAdapter final : public StreamAdapter {
public:
    size_t Translate(const uint8_t* data, size_t len, AdapterOutput& out) override;
    void Reset() override;

    // Longest control sequence kept; a longer one is read to its end and dropped.
    static constexpr size_t kMaxSequence = 64;

private:
    enum class State { Text, Escape, Charset, Csi, CsiDropped };
    void Glyph(uint8_t byte, std::string& screen);
    // True when the sequence was a REP, which ends this translation.
    bool FinishCsi(std::string_view params, uint8_t finalByte, AdapterOutput& out);

    State m_state = State::Text;
    std::string m_sequence;  // the CSI read so far, "ESC [" included
    RepeatGuard m_repeat;
};

}  // namespace ulvport
