#include "ulvport/core/transfer/ZmodemStartDetector.h"

#include "ulvport/core/transfer/ZmodemCrc.h"
#include "ulvport/core/transfer/ZmodemWire.h"

namespace ulvport::zmodem {
namespace {

constexpr int kHeaderDigits = 14;  // type, four flag bytes and the CRC, two digits each

} // namespace

ZmodemStartDetector::Scan ZmodemStartDetector::Feed(const uint8_t* data, size_t count)
{
    Scan scan;
    while (scan.used < count) {
        const uint8_t byte = data[scan.used++];
        switch (m_state) {
        case State::Idle:
            Start(byte, scan.show);
            break;
        case State::OnePad:
            if (byte == ZPAD) {
                m_held.push_back(static_cast<char>(byte));
                m_state = State::TwoPads;
            } else {
                Mismatch(byte, scan.show);
            }
            break;
        case State::TwoPads:
            if (byte == ZPAD) {
                // A run of pads: only the last two can belong to the header.
                if (m_padsShown > 0)
                    --m_padsShown;
                else if (!m_held.empty()) {
                    scan.show.push_back(m_held.front());
                    m_held.erase(0, 1);
                }
                m_held.push_back(static_cast<char>(byte));
            } else if (byte == ZDLE) {
                m_held.push_back(static_cast<char>(byte));
                m_state = State::AfterZdle;
            } else {
                Mismatch(byte, scan.show);
            }
            break;
        case State::AfterZdle:
            if (byte == ZHEX) {
                m_held.push_back(static_cast<char>(byte));
                m_digits = 0;
                m_state = State::HexDigits;
            } else {
                Mismatch(byte, scan.show);
            }
            break;
        case State::HexDigits: {
            const int value = HexDigitValue(byte);
            if (value < 0) {
                Mismatch(byte, scan.show);
                break;
            }
            m_held.push_back(static_cast<char>(byte));
            uint8_t& raw = m_raw[m_digits / 2];
            raw = m_digits % 2 == 0 ? static_cast<uint8_t>(value << 4) : static_cast<uint8_t>(raw | value);
            if (++m_digits < kHeaderDigits)
                break;
            if (!HeaderChecks()) {
                // A digit is no pad: nothing of it can start another header.
                scan.show += Release();
                break;
            }
            scan.headerFound = true;
            scan.headerAfterZdle = m_held.substr(m_held.find(static_cast<char>(ZDLE)) + 1);
            scan.header = Release();
            return scan;
        }
        }
    }
    // Pads alone are shown now; the watch still counts them.
    if (m_state == State::OnePad || m_state == State::TwoPads) {
        m_padsShown += static_cast<int>(m_held.size());
        scan.show += m_held;
        m_held.clear();
    }
    return scan;
}

std::string ZmodemStartDetector::Release()
{
    std::string held;
    held.swap(m_held);
    m_state = State::Idle;
    m_padsShown = 0;
    m_digits = 0;
    return held;
}

void ZmodemStartDetector::Mismatch(uint8_t byte, std::string& show)
{
    show += Release();
    Start(byte, show);
}

void ZmodemStartDetector::Start(uint8_t byte, std::string& show)
{
    if (byte == ZPAD) {
        m_held.push_back(static_cast<char>(byte));
        m_state = State::OnePad;
    } else {
        show.push_back(static_cast<char>(byte));
    }
}

bool ZmodemStartDetector::HeaderChecks() const
{
    return m_raw[0] == ZRQINIT && Crc16(m_raw, 7) == 0;
}

} // namespace ulvport::zmodem
