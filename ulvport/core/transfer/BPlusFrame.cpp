#include "ulvport/core/transfer/BPlusFrame.h"

namespace ulvport::bplus {

namespace {

void AppendQuoted(std::string& out, uint8_t byte, const QuoteSet& quoting)
{
    if (quoting.Quotes(byte)) {
        out += static_cast<char>(DLE);
        out += static_cast<char>(QuotedForm(byte));
    } else {
        out += static_cast<char>(byte);
    }
}

// The type letter and at most a block of data, with room for the longest
// control packets ('T' with a file name).
constexpr size_t kMaxPacket = kMaxBlockSize + 300;

} // namespace

std::string EncodePacket(int seq, const std::string& packet, CheckMethod check, const QuoteSet& quoting)
{
    std::string out;
    out.reserve(packet.size() + packet.size() / 8 + 8);
    out += static_cast<char>(DLE);
    out += 'B';
    CheckValue value(check);
    char digit = static_cast<char>('0' + seq);
    out += digit;
    value.Add(static_cast<uint8_t>(digit));
    for (char c : packet) {
        AppendQuoted(out, static_cast<uint8_t>(c), quoting);
        value.Add(static_cast<uint8_t>(c));
    }
    out += static_cast<char>(ETX);
    value.Add(ETX);
    for (char c : value.Bytes())
        AppendQuoted(out, static_cast<uint8_t>(c), quoting);
    return out;
}

FrameEvent FrameReader::Finish(FrameEvent::Kind kind)
{
    FrameEvent event;
    event.kind = kind;
    event.seq = m_seq;
    event.plusCount = m_plusCount;
    if (kind == FrameEvent::Packet)
        event.packet.swap(m_packet);
    m_packet.clear();
    m_checkBytes.clear();
    m_state = State::Hunt;
    m_dleRun = 0;
    return event;
}

FrameEvent FrameReader::TakeCheckByte(uint8_t byte)
{
    m_checkBytes += static_cast<char>(byte);
    if (m_checkBytes.size() < CheckValue::SizeOf(m_check)) {
        m_state = State::Check;
        return {};
    }
    CheckValue value(m_check);
    value.Add(static_cast<uint8_t>('0' + m_seq));
    value.Add(m_packet);
    value.Add(ETX);
    return Finish(value.Bytes() == m_checkBytes && !m_packet.empty() ? FrameEvent::Packet : FrameEvent::BadPacket);
}

FrameEvent FrameReader::Feed(uint8_t byte)
{
    switch (m_state) {
    case State::Hunt:
        if (byte == DLE) {
            m_state = State::AfterDle;
            m_dleRun = 1;
        } else if (byte == ENQ) {
            return Finish(FrameEvent::Enquiry);
        } else if (byte == NAK) {
            return Finish(FrameEvent::Nak);
        }
        return {};  // anything else between packets is noise
    case State::AfterDle:
        if (byte == DLE) {
            if (++m_dleRun >= 4)
                return Finish(FrameEvent::PanicAbort);
            return {};
        }
        m_dleRun = 0;
        if (byte >= '0' && byte <= '9') {
            m_seq = byte - '0';
            return Finish(FrameEvent::Ack);
        }
        if (byte == 'B') {
            m_state = State::Sequence;
            return {};
        }
        if (byte == ';')
            return Finish(FrameEvent::Wait);
        if (byte == '+') {
            m_plusCount = 1;
            m_state = State::PlusAnswer;
            return {};
        }
        if (byte == ENQ)
            return Finish(FrameEvent::Enquiry);
        m_state = State::Hunt;
        return {};
    case State::PlusAnswer:
        if (byte == '+') {
            ++m_plusCount;
        } else if (byte == DLE) {
            m_state = State::PlusAnswerDle;
        } else if (byte != 'R' || m_plusCount > 8) {
            m_state = State::Hunt;
        }
        return {};
    case State::PlusAnswerDle:
        if (byte >= '0' && byte <= '9') {
            m_seq = byte - '0';
            return Finish(FrameEvent::PlusAnswer);
        }
        m_state = State::Hunt;
        return {};
    case State::Sequence:
        if (byte == ENQ)
            return Finish(FrameEvent::Enquiry);
        if (byte < '0' || byte > '9')
            return Finish(FrameEvent::BadPacket);
        m_seq = byte - '0';
        m_packet.clear();
        m_state = State::Body;
        return {};
    case State::Body:
        if (byte == ETX) {
            m_checkBytes.clear();
            m_state = State::Check;
        } else if (byte == DLE) {
            m_state = State::BodyQuoted;
        } else if (byte == ENQ) {
            // Always quoted inside a packet: the peer gave up on this one.
            return Finish(FrameEvent::Enquiry);
        } else {
            m_packet += static_cast<char>(byte);
        }
        if (m_packet.size() > kMaxPacket)
            return Finish(FrameEvent::BadPacket);
        return {};
    case State::BodyQuoted:
        m_packet += static_cast<char>(UnquotedForm(byte));
        m_state = State::Body;
        return {};
    case State::Check:
        if (byte == DLE) {
            m_state = State::CheckQuoted;
            return {};
        }
        return TakeCheckByte(byte);
    case State::CheckQuoted:
        return TakeCheckByte(UnquotedForm(byte));
    }
    return {};
}

} // namespace ulvport::bplus
