#include "ulvport/core/transfer/BPlusSession.h"

#include <vector>

namespace ulvport::bplus {

BPlusSession::BPlusSession(FileStore& files, const Timing& timing, uint64_t nowMs)
    : m_files(files), m_timing(timing), m_link(timing, nowMs), m_now(nowMs)
{
}

BPlusSession::~BPlusSession()
{
    CloseFiles();
}

void BPlusSession::CloseFiles()
{
    if (m_writing)
        m_files.EndWrite(false);
    if (m_reading)
        m_files.EndRead();
    m_writing = m_reading = false;
}

void BPlusSession::Finish(int status)
{
    if (m_finished)
        return;
    CloseFiles();
    m_status = status;
    m_finished = true;
    m_progress.errors = m_link.Errors();
    if (m_progress.lastError.empty() && status != kTransferSuccess)
        m_progress.lastError = m_link.LastError();
}

size_t BPlusSession::Receive(const uint8_t* data, size_t count, uint64_t nowMs)
{
    m_now = nowMs;
    size_t used = 0;
    while (used < count && !m_finished) {
        if (!LinkStarted()) {
            used += BeforeLink(data + used, count - used);
            continue;
        }
        LinkEvent event;
        used += m_link.Feed(data + used, count - used, nowMs, event);
        switch (event.kind) {
        case LinkEvent::Packet:
            if (m_aborting)
                m_link.Acknowledge();  // whatever it was, we are leaving
            else
                OnPacket(event.packet);
            break;
        case LinkEvent::AllAcknowledged:
            if (m_aborting)
                Finish(m_abortStatus);
            else
                OnAllAcknowledged();
            break;
        case LinkEvent::PlusAnswer:
            OnPlusAnswer(event.seq, event.plusCount);
            break;
        case LinkEvent::PanicAbort:
            m_progress.lastError = "the other side abandoned the transfer";
            Finish(m_aborting ? m_abortStatus : kTransferRemoteCancelled);
            break;
        case LinkEvent::None:
            break;
        }
        if (m_link.Failure())
            Finish(m_aborting ? m_abortStatus : m_link.Failure());
    }
    if (!m_finished && !m_aborting)
        Continue();
    return used;
}

void BPlusSession::Tick(uint64_t nowMs)
{
    m_now = nowMs;
    if (m_finished)
        return;
    m_link.Tick(nowMs);
    if (m_aborting)
        HandleAbortProgress();
    else if (m_link.Failure())
        Finish(m_link.Failure());
    else
        Continue();
}

void BPlusSession::Abort(const std::string& codeAndReason, int status)
{
    if (m_aborting || m_finished)
        return;
    CloseFiles();
    if (!LinkStarted()) {
        Finish(status);
        return;
    }
    m_aborting = true;
    m_abortStatus = status;
    m_abortStartedAt = m_now;
    m_progress.lastError = codeAndReason.substr(1);
    m_link.SendFailure("F" + codeAndReason);
}

void BPlusSession::HandleAbortProgress()
{
    // The failure packet had its chance: the reply timeout twice over, with
    // the ENQs the link sends meanwhile.
    bool gaveUp = m_link.Failure() || m_now >= m_abortStartedAt + 2 * m_timing.replyTimeoutMs + 1000;
    if (!gaveUp)
        return;
    // A peer still speaking the protocol has not seen the failure packet:
    // the panic abort stops it. One that went quiet or sent only text may be
    // back at its shell, which must not get the DLEs typed into it.
    if (m_link.LastFrameAt() > m_abortStartedAt)
        m_link.SendRaw(EncodePanicAbort());
    Finish(m_abortStatus);
}

bool BPlusSession::SendFileBlocks()
{
    std::vector<uint8_t> block(m_link.Parameters().blockSize);
    while (m_link.CanSend() && !m_aborting) {
        if (m_endOfFile) {
            m_link.Send("TC");
            return true;
        }
        long n = m_files.ReadAt(m_sendPosition, block.data(), block.size());
        if (n < 0) {
            Abort("EFile read failure", kTransferFileError);
            return false;
        }
        if (n == 0) {
            m_endOfFile = true;
            continue;
        }
        m_link.Send("N" + std::string(reinterpret_cast<const char*>(block.data()), static_cast<size_t>(n)));
        m_sendPosition += n;
        CountBytes(static_cast<size_t>(n));
    }
    return false;
}

void BPlusSession::Cancel(int status, uint64_t nowMs)
{
    m_now = nowMs;
    Abort("AAborted by user", status);
}

void BPlusSession::LineLost(uint64_t nowMs)
{
    m_now = nowMs;
    m_progress.lastError = "line lost";
    Finish(kTransferLineLost);
}

} // namespace ulvport::bplus
