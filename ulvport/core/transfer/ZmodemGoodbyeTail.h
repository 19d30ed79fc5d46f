#pragma once
// The rest of a ZMODEM sender's goodbye that may come after our receiver has
// finished: the receiver does not wait for "OO" (sz's exit flush often throws
// it away), so the first bytes read after it may still be the end of the
// sender's ZFIN header and the letters of "OO". They are the session's, not
// the terminal's: Take drops them, and stops at the first other byte or once
// the time given to Expect has passed.

#include <cstddef>
#include <cstdint>

namespace ulvport::zmodem {

class ZmodemGoodbyeTail {
public:
    // `letters`: how many "O"s may still come (0 expects nothing).
    void Expect(int letters, uint64_t untilMs);
    // How many of the leading bytes belong to the goodbye.
    size_t Take(const uint8_t* data, size_t count, uint64_t nowMs);
    bool Expecting() const { return m_letters > 0; }

private:
    int m_letters = 0;
    bool m_letterSeen = false;
    uint64_t m_untilMs = 0;
};

} // namespace ulvport::zmodem
