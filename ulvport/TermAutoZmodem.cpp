/*
 * Runs received bytes through the start detector and shows what is plain text. Feed loops because
 * one block may hold several headers: a refused one is shown and the scan goes on, an accepted one
 * ends the call early.
 */
#include "ulvport/TermAutoZmodem.h"

namespace ulvport {

TermAutoZmodem::TermAutoZmodem(ShowFunction show, QObject* parent) : QObject(parent), m_show(std::move(show))
{
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(kHoldMs);
    connect(&m_releaseTimer, &QTimer::timeout, this, &TermAutoZmodem::ShowHeld);
}

void TermAutoZmodem::SetEnabled(bool on)
{
    m_enabled = on;
    // Held bytes go out now; otherwise text that bypasses the detector would overtake them on the
    // screen.
    if (!on)
        ShowHeld();
}

size_t TermAutoZmodem::Feed(const uint8_t* data, size_t count)
{
    if (!m_enabled || !m_start) {
        m_show(data, count);
        return count;
    }
    size_t used = 0;
    while (used < count) {
        zmodem::ZmodemStartDetector::Scan scan = m_detector.Feed(data + used, count - used);
        used += scan.used;
        Show(scan.show);
        if (!scan.headerFound)
            continue;
        if (m_start(scan.headerAfterZdle)) {
            m_releaseTimer.stop();
            return used;
        }
        Show(scan.header);  // no receive: the header is text like any other
    }
    // Each Feed that leaves bytes held restarts the timer, so the wait counts from the latest
    // block.
    if (m_detector.Holding())
        m_releaseTimer.start();
    else
        m_releaseTimer.stop();
    return used;
}

void TermAutoZmodem::Show(const std::string& bytes)
{
    if (!bytes.empty())
        m_show(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void TermAutoZmodem::ShowHeld()
{
    m_releaseTimer.stop();
    Show(m_detector.Release());
}

} // namespace ulvport
