#include "ulvport/core/transfer/BPlusLink.h"

#include "ulvport/core/transfer/LineTime.h"

#include <algorithm>

namespace ulvport::bplus {

namespace {

// Resends cost three, acknowledgements give one back; from this much on,
// packets go one at a time.
constexpr int kBackoffLimit = 12;
constexpr size_t kSmallestBlock = 256;

} // namespace

BPlusLink::BPlusLink(const Timing& timing, uint64_t nowMs)
    : m_timing(timing), m_now(nowMs), m_armedAt(nowMs), m_lastHeardAt(nowMs), m_lastFrameAt(nowMs), m_lineFreeAt(nowMs),
      m_parameters(ClassicParameters())
{
}

void BPlusLink::Restart()
{
    m_seq = 0;
    m_anyAccepted = false;
    m_unacked.clear();
    m_resyncing = false;
    m_nakSent = false;
    m_backoff = 0;
    Apply(ClassicParameters());
}

void BPlusLink::Apply(const SessionParameters& parameters)
{
    m_parameters = parameters;
    m_window = std::clamp<size_t>(parameters.sendWindow, 1, kMaxSendWindow);
    m_reader.SetCheck(parameters.check);
}

size_t BPlusLink::Feed(const uint8_t* data, size_t count, uint64_t nowMs, LinkEvent& event)
{
    m_now = nowMs;
    event = LinkEvent{};
    for (size_t i = 0; i < count; ++i) {
        m_lastHeardAt = nowMs;
        FrameEvent frame = m_reader.Feed(data[i]);
        if (frame.kind == FrameEvent::None)
            continue;
        m_lastFrameAt = nowMs;
        OnFrame(frame, event);
        if (event.kind != LinkEvent::None || m_failure)
            return i + 1;
    }
    return count;
}

void BPlusLink::OnFrame(FrameEvent& frame, LinkEvent& event)
{
    switch (frame.kind) {
    case FrameEvent::Packet:
        OnPacket(frame, event);
        break;
    case FrameEvent::BadPacket:
        // One NAK (and one error) for a run of bad packets: the sender's ENQ
        // sorts out the rest.
        if (!m_nakSent) {
            CountError("damaged packet");
            m_output += static_cast<char>(NAK);
            m_nakSent = true;
        }
        break;
    case FrameEvent::Ack:
        OnAck(frame.seq, event);
        break;
    case FrameEvent::Wait:
        Arm();  // the peer is busy; the wait starts again
        break;
    case FrameEvent::Nak:
        if (!m_unacked.empty())
            StartResync("packet refused");
        break;
    case FrameEvent::Enquiry:
        // The sender starts again from our answer: a bad packet after it
        // is worth a NAK of its own.
        m_nakSent = false;
        if (!m_anyAccepted && !m_enquiryAnswer.empty())
            m_output += m_enquiryAnswer;
        else
            m_output += EncodeAck(m_seq);
        break;
    case FrameEvent::PlusAnswer:
        // Until it has a packet from us, a terminal answers every ENQ this way.
        if (m_resyncing) {
            OnAck(frame.seq, event);
            break;
        }
        event.kind = LinkEvent::PlusAnswer;
        event.seq = frame.seq;
        event.plusCount = frame.plusCount;
        break;
    case FrameEvent::PanicAbort:
        event.kind = LinkEvent::PanicAbort;
        break;
    case FrameEvent::None:
        break;
    }
}

void BPlusLink::OnPacket(FrameEvent& frame, LinkEvent& event)
{
    bool failure = frame.packet[0] == 'F';  // taken whatever its number
    if (!failure && frame.seq == m_seq && m_anyAccepted) {
        m_output += EncodeAck(m_seq);  // a repeat: its acknowledgement was lost
        return;
    }
    if (!failure && frame.seq != NextSequence(m_seq)) {
        // Those sent ahead after a damaged one come out of sequence too;
        // the NAK already said so.
        if (!m_nakSent) {
            CountError("packet out of sequence");
            m_output += static_cast<char>(NAK);
            m_nakSent = true;
        }
        return;
    }
    // The peer answered with a packet of its own: it has everything we sent.
    ReleaseAll();
    m_resyncing = false;
    m_seq = frame.seq;
    m_anyAccepted = true;
    m_nakSent = false;
    Progress();
    event.kind = LinkEvent::Packet;
    event.seq = frame.seq;
    event.packet.swap(frame.packet);
}

void BPlusLink::OnAck(int seq, LinkEvent& event)
{
    if (m_resyncing) {
        // Two answers alike to ENQ ENQ say where the peer stands.
        if (m_resyncDigit != seq) {
            m_resyncDigit = seq;
            return;
        }
        m_resyncing = false;
        if (seq == NextSequence(m_seq)) {
            ReleaseAll();  // it took everything and sent a packet we lost
            event.kind = LinkEvent::AllAcknowledged;
        } else {
            Release(seq, event);
        }
        if (m_unacked.empty())
            event.kind = LinkEvent::AllAcknowledged;
        Resend();
        return;
    }
    Release(seq, event);
}

void BPlusLink::Release(int seq, LinkEvent& event)
{
    auto found = std::find_if(m_unacked.begin(), m_unacked.end(), [seq](const Outgoing& o) { return o.seq == seq; });
    if (found == m_unacked.end())
        return;  // an old acknowledgement again
    // Acknowledging a later packet covers the earlier ones whose answers were lost.
    m_unacked.erase(m_unacked.begin(), found + 1);
    if (m_unacked.empty())
        event.kind = LinkEvent::AllAcknowledged;
    if (m_backoff > 0)
        --m_backoff;
    Progress();
    Arm();
}

void BPlusLink::ReleaseAll()
{
    if (!m_unacked.empty())
        Arm();
    m_unacked.clear();
}

void BPlusLink::Progress()
{
    m_errorsInRow = 0;
}

void BPlusLink::Resend()
{
    if (m_unacked.empty())
        return;
    m_backoff += 3;
    if (m_backoff >= kBackoffLimit)
        m_window = 1;
    // Shorter blocks stand a better chance on a line this noisy.
    if (m_parameters.blockSize > kSmallestBlock)
        m_parameters.blockSize -= 128;
    for (const Outgoing& packet : m_unacked)
        m_output += packet.wire;
    Arm();
}

void BPlusLink::StartResync(const char* why)
{
    CountError(why);
    if (m_failure)
        return;
    m_resyncing = true;
    m_resyncDigit = -1;
    m_output += static_cast<char>(ENQ);
    m_output += static_cast<char>(ENQ);
    Arm();
}

void BPlusLink::CountError(const char* what)
{
    m_lastError = what;
    ++m_totalErrors;
    if (++m_errorsInRow > m_timing.maxErrors)
        m_failure = kTransferTooManyErrors;
}

void BPlusLink::Send(const std::string& packet)
{
    m_seq = NextSequence(m_seq);
    m_unacked.push_back({m_seq, EncodePacket(m_seq, packet, m_parameters.check, m_parameters.quoting)});
    m_output += m_unacked.back().wire;
    if (m_unacked.size() == 1)
        Arm();
}

void BPlusLink::SendParameters(const std::string& packet)
{
    m_seq = NextSequence(m_seq);
    m_unacked.push_back({m_seq, EncodePacket(m_seq, packet, CheckMethod::Checksum, QuoteSet::Everything())});
    m_output += m_unacked.back().wire;
    Arm();
}

void BPlusLink::SendFailure(const std::string& packet)
{
    m_unacked.clear();
    m_resyncing = false;
    m_window = std::max<size_t>(m_window, 1);
    Send(packet);
}

void BPlusLink::Acknowledge()
{
    m_output += EncodeAck(m_seq);
}

uint64_t BPlusLink::ArrivesBy() const
{
    if (m_output.empty())
        return m_lineFreeAt;
    return std::max(m_lineFreeAt, m_now) + LineTimeFor(m_output.size(), m_timing.lineBytesPerSecond);
}

void BPlusLink::NoteUnsent(size_t count, uint64_t nowMs)
{
    m_now = nowMs;
    if (count > 0)
        m_lineFreeAt = std::max(m_lineFreeAt, nowMs);
}

std::string BPlusLink::TakeOutput(size_t max, uint64_t nowMs)
{
    m_now = nowMs;
    std::string out = m_output.substr(0, max);
    m_output.erase(0, out.size());
    if (!out.empty())
        m_lineFreeAt = std::max(m_lineFreeAt, nowMs) + LineTimeFor(out.size(), m_timing.lineBytesPerSecond);
    return out;
}

void BPlusLink::Tick(uint64_t nowMs)
{
    m_now = nowMs;
    if (m_failure)
        return;
    bool waiting = !m_unacked.empty() || m_resyncing;
    uint64_t since = std::max(m_armedAt, ArrivesBy());
    // A packet arriving now is let finish: it may be the answer.
    bool hearing = m_reader.InPacket() && nowMs < m_lastHeardAt + 1000;
    if (waiting && nowMs >= since + m_timing.replyTimeoutMs && !hearing) {
        StartResync("no acknowledgement");
        return;
    }
    if (nowMs >= std::max(m_lastHeardAt, ArrivesBy()) + m_timing.silenceLimitMs) {
        m_lastError = "the other side is silent";
        m_failure = kTransferTimeout;
    }
}

} // namespace ulvport::bplus
