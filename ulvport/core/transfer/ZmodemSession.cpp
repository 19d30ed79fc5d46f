#include "ulvport/core/transfer/ZmodemSession.h"


namespace ulvport::zmodem {

ZmodemSession::ZmodemSession(const Timing& timing, uint64_t nowMs)
    : m_timing(timing), m_now(nowMs), m_lastByteAt(nowMs), m_deadline(nowMs + timing.replyTimeoutMs),
      m_deadlineWaitMs(timing.replyTimeoutMs), m_line(timing.lineBytesPerSecond, nowMs)
{
    for (const char* c = "*0123456789abcdefABC\r\n"; *c; ++c)
        m_headerAlphabet[static_cast<uint8_t>(*c)] = true;
    for (uint8_t flow : {XON, XOFF})
        m_headerAlphabet[flow] = m_headerAlphabet[flow | 0x80] = true;
    m_headerAlphabet[0x8A] = m_headerAlphabet[0x8D] = true;
}

void ZmodemSession::NoteReceived(size_t count)
{
    if (count == 0)
        return;
    m_lastByteAt = m_now;
    m_nudgedThisSilence = false;
}

bool ZmodemSession::PeerLooksGone() const
{
    constexpr uint64_t kQuietAfterTextMs = 1500;
    constexpr int kTextBytes = 3;
    return m_textSinceGoodFrame >= kTextBytes && !m_zdleSinceGoodFrame && m_now >= m_lastByteAt + kQuietAfterTextMs;
}

uint64_t ZmodemSession::OutputArrivesBy() const
{
    return m_line.ArrivesBy(m_output.size(), m_now);
}

void ZmodemSession::NoteUnsent(size_t count, uint64_t nowMs)
{
    m_now = nowMs;
    m_line.Unsent(count, m_now);
}

void ZmodemSession::ArmDeadline(uint64_t waitMs)
{
    m_deadline = m_now + waitMs;
    m_deadlineWaitMs = waitMs;
}

bool ZmodemSession::DeadlinePassed() const
{
    return m_now >= m_deadline && m_now >= OutputArrivesBy() + m_deadlineWaitMs;
}

std::string ZmodemSession::TakeOutput(size_t max, uint64_t nowMs)
{
    m_now = nowMs;
    if (m_output.size() < max && !m_finished)
        RefillOutput(max - m_output.size());
    return m_line.Take(m_output, max, m_now);
}

void ZmodemSession::LineLost(uint64_t nowMs)
{
    m_now = nowMs;
    if (!m_finished)
        Finish(OnlyGoodbyeLeft() ? GoodbyeStatus() : kTransferLineLost);
}

void ZmodemSession::SendHex(uint8_t type, uint32_t position)
{
    m_encoder.AppendHexHeader(m_output, Header::WithPosition(type, position));
}

void ZmodemSession::SendCancelOnce()
{
    if (m_cancelSent)
        return;
    m_cancelSent = true;
    // Whatever was queued is moot.
    m_output = AbortSequence();
}

void ZmodemSession::Finish(int status)
{
    if (m_finished)
        return;
    OnFinish(status);
    m_status = status;
    m_finished = true;
}

bool ZmodemSession::CountError(const std::string& what)
{
    ++m_progress.errors;
    m_progress.lastError = what;
    if (++m_errorsInRow <= m_timing.maxErrors)
        return true;
    SendCancelOnce();
    Finish(kTransferTooManyErrors);
    return false;
}

bool ZmodemSession::RetryDue()
{
    if (m_finished || !DeadlinePassed())
        return false;
    ArmDeadline();
    ++m_progress.errors;
    m_progress.lastError = "Timeout";
    if (++m_retries > m_timing.maxRetries) {
        Finish(kTransferTimeout);
        return false;
    }
    return true;
}

} // namespace ulvport::zmodem
