#pragma once
// Watches the bytes a modem line brings for the modem's "NO CARRIER": the
// call has ended even though the line to the modem is still there. The word
// may arrive split over several reads.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ulvport {

class ModemResultWatch {
public:
    // True when these bytes complete a "NO CARRIER".
    bool Feed(const uint8_t* data, size_t count)
    {
        static constexpr char kWord[] = "NO CARRIER";
        static constexpr size_t kLength = sizeof kWord - 1;
        bool seen = false;
        for (size_t i = 0; i < count; ++i) {
            m_tail += static_cast<char>(data[i]);
            if (m_tail.size() > kLength)
                m_tail.erase(0, m_tail.size() - kLength);
            if (m_tail == kWord) {
                seen = true;
                m_tail.clear();
            }
        }
        return seen;
    }
    void Reset() { m_tail.clear(); }

private:
    std::string m_tail;
};

} // namespace ulvport
