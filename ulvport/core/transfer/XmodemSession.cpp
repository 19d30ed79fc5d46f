#include "ulvport/core/transfer/XmodemSession.h"

namespace ulvport::xmodem {

XmodemSession::XmodemSession(Variant variant, const Timing& timing, uint64_t nowMs)
    : m_variant(variant), m_timing(timing), m_now(nowMs), m_lastByteAt(nowMs), m_line(timing.lineBytesPerSecond, nowMs)
{
}

std::string XmodemSession::TakeOutput(size_t max, uint64_t nowMs)
{
    m_now = nowMs;
    if (m_output.size() < max && !m_finished)
        RefillOutput(max - m_output.size());
    return m_line.Take(m_output, max, m_now);
}

void XmodemSession::LineLost(uint64_t nowMs)
{
    m_now = nowMs;
    if (!m_finished)
        Finish(OnlyGoodbyeLeft() ? GoodbyeStatus() : kTransferLineLost);
}

void XmodemSession::Cancel(int status, uint64_t nowMs)
{
    m_now = nowMs;
    if (m_finished)
        return;
    if (OnlyGoodbyeLeft()) {  // everything is across; the peer may be gone
        Finish(GoodbyeStatus());
        return;
    }
    m_progress.lastError = "Cancelled";
    SendCancelOnce();
    Finish(status);
}

void XmodemSession::SendCancelOnce()
{
    if (m_cancelSent)
        return;
    m_cancelSent = true;
    m_output = CancelSequence();  // whatever was queued is moot
}

void XmodemSession::Finish(int status)
{
    if (m_finished)
        return;
    OnFinish(status);
    m_status = status;
    m_finished = true;
}

void XmodemSession::Fail(int status, const std::string& why)
{
    m_progress.lastError = why;
    if (status != kTransferRemoteCancelled && status != kTransferLineLost)
        SendCancelOnce();
    Finish(status);
}

bool XmodemSession::NoteByte(uint8_t byte)
{
    m_lastByteAt = m_now;
    m_cansInRow = byte == CAN ? m_cansInRow + 1 : 0;
    return m_cansInRow >= 2;
}

bool XmodemSession::PeerLooksGone(int minText) const
{
    constexpr uint64_t kQuietAfterTextMs = 1500;
    return m_textSinceAnswer >= minText && m_now >= m_lastByteAt + kQuietAfterTextMs;
}

} // namespace ulvport::xmodem
