#pragma once
// Tells once when a line's far end goes away: the carrier, once it was seen
// up, drops, or the line itself ends. A line that never had a carrier (a
// modem waiting for a call) says nothing.

namespace ulvport {

class CarrierDropWatch {
public:
    // One look at the carrier; true when this look finds it dropped.
    bool Sample(bool carrierUp)
    {
        if (carrierUp) {
            m_seenUp = true;
            m_told = false;
            return false;
        }
        if (!m_seenUp || m_told)
            return false;
        m_told = true;
        m_seenUp = false;
        return true;
    }
    // The line ended; true unless its end was told already.
    bool LineEnded()
    {
        const bool tell = !m_told;
        m_told = true;
        m_seenUp = false;
        return tell;
    }
    // A line opened anew.
    void Reset() { m_seenUp = false, m_told = false; }

private:
    bool m_seenUp = false;
    bool m_told = false;
};

} // namespace ulvport
