/*
 * Counts how many leading bytes still belong to the sender's goodbye. Expect sets the letter count
 * and deadline, and Take uses them up, so the goodbye may be split over several calls.
 */
#include "ulvport/core/transfer/ZmodemGoodbyeTail.h"

namespace ulvport::zmodem {

namespace {

constexpr uint8_t kXon = 0x11;

// What a hex header ends with: CR, LF (its high bit may be set), XON.
bool EndsHexHeader(uint8_t byte)
{
    const uint8_t low = byte & 0x7F;
    return low == '\r' || low == '\n' || low == kXon;
}

} // namespace

void ZmodemGoodbyeTail::Expect(int letters, uint64_t untilMs)
{
    m_letters = letters > 0 ? letters : 0;
    m_letterSeen = false;
    m_untilMs = untilMs;
}

size_t ZmodemGoodbyeTail::Take(const uint8_t* data, size_t count, uint64_t nowMs)
{
    if (m_letters > 0 && nowMs >= m_untilMs)
        m_letters = 0;
    size_t taken = 0;
    while (taken < count && m_letters > 0) {
        const uint8_t byte = data[taken];
        // Header-end bytes count only before the first letter: with two letters due, CR LF "OO$"
        // gives 4.
        if (!m_letterSeen && EndsHexHeader(byte)) {
            ++taken;
        } else if (byte == 'O') {
            m_letterSeen = true;
            --m_letters;
            ++taken;
        } else {
            m_letters = 0;
        }
    }
    return taken;
}

} // namespace ulvport::zmodem
