#include "ulvport/core/transfer/KermitSession.h"

#include <algorithm>


namespace ulvport::kermit {
namespace {

// How long the peer is asked to wait for our packets: long enough for the
// longest packet on a slow line.
constexpr unsigned kPeerTimeoutSeconds = 15;

} // namespace

KermitSession::KermitSession(const SessionOptions& options, uint64_t nowMs)
    : m_options(options), m_now(nowMs), m_line(options.timing.lineBytesPerSecond, nowMs), m_lastByteAt(nowMs)
{
    m_options.maxPacketLength = std::clamp(m_options.maxPacketLength, 40u, static_cast<unsigned>(kLongLimit));
    m_options.window = std::clamp(m_options.window, 1u, 31u);
    m_reader.SetSevenBit(options.sevenBitLine);
}

InitParams KermitSession::OurInit() const
{
    InitParams ours;
    ours.maxLength = 94;
    ours.timeoutSeconds = kPeerTimeoutSeconds;
    ours.qbin = m_options.sevenBitLine ? '&' : 'Y';
    ours.window = m_options.window;
    ours.maxLongLength = m_options.maxPacketLength > 94 ? m_options.maxPacketLength : 0;
    if (!ours.maxLongLength)
        ours.capabilities &= ~kCapLongPackets;
    return ours;
}

void KermitSession::Adopt(const InitParams& ours, const InitParams& theirs)
{
    m_agreed = Agree(ours, theirs, m_options.flowControlLine);
    m_agreed.sendLength = std::min<size_t>(m_agreed.sendLength, m_options.maxPacketLength);
    m_reader.SetCheckType(m_agreed.checkType);
    m_adopted = true;
}

size_t KermitSession::Receive(const uint8_t* data, size_t count, uint64_t nowMs)
{
    m_now = nowMs;
    if (count > 0)
        m_lastByteAt = nowMs;
    size_t used = 0;
    while (used < count && !m_finished) {
        switch (m_reader.Feed(data[used++])) {
        case PacketReader::Result::Packet:
            OnPacket(m_reader.Last());
            break;
        case PacketReader::Result::BadPacket:
            ++m_progress.errors;
            m_progress.lastError = "Bad packet";
            OnBadPacket();
            break;
        case PacketReader::Result::None:
            break;
        }
    }
    return used;
}

bool KermitSession::PacketCutShort()
{
    if (!m_reader.InPacket() || m_now < m_lastByteAt + m_options.timing.partialPacketMs)
        return false;
    m_reader.Reset();
    ++m_progress.errors;
    m_progress.lastError = "Packet cut short";
    return true;
}

std::string KermitSession::TakeOutput(size_t max, uint64_t nowMs)
{
    m_now = nowMs;
    return m_line.Take(m_output, max, m_now);
}

void KermitSession::NoteUnsent(size_t count, uint64_t nowMs)
{
    m_now = nowMs;
    m_line.Unsent(count, m_now);
}

uint64_t KermitSession::OutputArrivesBy() const
{
    return m_line.ArrivesBy(m_output.size(), m_now);
}

uint64_t KermitSession::AnswerWaitMs() const
{
    size_t longest = m_adopted ? std::max<size_t>(m_options.maxPacketLength, 100) : 100;
    return m_options.timing.replyTimeoutMs + m_line.TimeFor(longest);
}

std::string KermitSession::SendPacket(int seq, char type, const std::string& data, int checkType)
{
    int check = checkType ? checkType : (m_adopted ? m_agreed.checkType : 1);
    uint8_t eol = m_adopted ? static_cast<uint8_t>(m_agreed.peerEol) : kDefaultEol;
    std::string text = WritePacket(Packet{seq, type, data}, check, eol);
    m_output += text;
    return text;
}

std::string KermitSession::Decode(const std::string& field, bool* ok) const
{
    std::string out;
    bool good = DecodeData(m_agreed.receiving, field, out);
    if (ok)
        *ok = good;
    return out;
}

void KermitSession::SendErrorOnce(const std::string& message)
{
    if (m_errorSent)
        return;
    m_errorSent = true;
    // Whatever was queued is moot: the error packet takes its place.
    int seq = ErrorSeq();
    m_output.clear();
    SendPacket(seq, 'E', EncodeText(m_agreed.sending, message));
}

void KermitSession::Finish(int status)
{
    if (m_finished)
        return;
    OnFinish(status);
    m_status = status;
    m_finished = true;
}

void KermitSession::Fail(int status, const std::string& why)
{
    m_progress.lastError = why;
    SendErrorOnce(why);
    Finish(status);
}

void KermitSession::Cancel(int status, uint64_t nowMs)
{
    m_now = nowMs;
    if (m_finished)
        return;
    if (OnlyGoodbyeLeft()) {
        Finish(GoodbyeStatus());
        return;
    }
    Fail(status, "Cancelled");
}

void KermitSession::LineLost(uint64_t nowMs)
{
    m_now = nowMs;
    if (!m_finished) {
        m_progress.lastError = "Line lost";
        Finish(OnlyGoodbyeLeft() ? GoodbyeStatus() : kTransferLineLost);
    }
}

} // namespace ulvport::kermit
