#include "ulvport/core/transfer/KermitPacket.h"

namespace ulvport::kermit {
namespace {

unsigned Sum(const std::string& text)
{
    unsigned sum = 0;
    for (char c : text)
        sum += static_cast<uint8_t>(c);
    return sum;
}

char SingleCharCheck(const std::string& text)
{
    unsigned sum = Sum(text);
    return ToChar((sum + ((sum & 0xC0) >> 6)) & 0x3F);
}

// CRC-CCITT as Kermit takes it: reflected, starting at 0, four bits a step.
unsigned Crc16(const std::string& text)
{
    unsigned crc = 0;
    for (char ch : text) {
        unsigned c = static_cast<uint8_t>(ch);
        unsigned q = (crc ^ c) & 0x0F;
        crc = (crc >> 4) ^ (q * 0x1081);
        q = (crc ^ (c >> 4)) & 0x0F;
        crc = (crc >> 4) ^ (q * 0x1081);
    }
    return crc & 0xFFFF;
}

} // namespace

size_t CheckLength(int type)
{
    return type == 2 ? 2 : type == 3 ? 3 : 1;
}

std::string BlockCheck(int type, const std::string& text)
{
    if (type == 2) {
        unsigned sum = Sum(text) & 0xFFF;
        return {ToChar(sum >> 6), ToChar(sum & 0x3F)};
    }
    if (type == 3) {
        unsigned crc = Crc16(text);
        return {ToChar(crc >> 12), ToChar((crc >> 6) & 0x3F), ToChar(crc & 0x3F)};
    }
    return std::string(1, SingleCharCheck(text));
}

size_t DataRoom(size_t maxLength, int checkType)
{
    size_t check = CheckLength(checkType);
    if (maxLength <= kShortLimit)
        return maxLength > 2 + check ? maxLength - 2 - check : 0;
    maxLength = std::min(maxLength, kLongLimit);
    return maxLength > check ? maxLength - check : 0;
}

std::string WritePacket(const Packet& packet, int checkType, uint8_t eol)
{
    size_t check = CheckLength(checkType);
    std::string text;
    if (packet.data.size() + 2 + check <= kShortLimit) {
        text += ToChar(static_cast<unsigned>(packet.data.size() + 2 + check));
        text += ToChar(static_cast<unsigned>(packet.seq & 63));
        text += packet.type;
    } else {
        size_t length = packet.data.size() + check;
        text += ToChar(0);
        text += ToChar(static_cast<unsigned>(packet.seq & 63));
        text += packet.type;
        text += ToChar(static_cast<unsigned>(length / 95));
        text += ToChar(static_cast<unsigned>(length % 95));
        text += SingleCharCheck(text);
    }
    text += packet.data;
    text += BlockCheck(checkType, text);
    std::string out(1, static_cast<char>(kMark));
    out += text;
    out += static_cast<char>(eol);
    return out;
}

PacketReader::Result PacketReader::Feed(uint8_t byte)
{
    uint8_t c = m_sevenBit ? (byte & 0x7F) : byte;
    if (c == kMark) {
        // A mark inside a packet means the packet was cut short: start anew.
        bool cut = m_state != State::Hunt;
        m_state = State::Len;
        m_body.clear();
        return cut ? Result::BadPacket : Result::None;
    }
    switch (m_state) {
    case State::Hunt:
        return Result::None;
    case State::Len: {
        unsigned len = UnChar(c);
        m_body.assign(1, static_cast<char>(c));
        if (len == 0) {
            m_long = true;
            m_need = 5;  // SEQ TYPE LENX1 LENX2 HCHECK
        } else if (len >= 3 && len <= kShortLimit) {
            m_long = false;
            m_need = len;
        } else {
            m_state = State::Hunt;
            return Result::BadPacket;
        }
        m_state = State::Body;
        return Result::None;
    }
    case State::Body:
        m_body += static_cast<char>(c);
        if (--m_need > 0)
            return Result::None;
        if (m_long && m_body.size() == 6) {
            if (SingleCharCheck(m_body.substr(0, 5)) != m_body[5]) {
                m_state = State::Hunt;
                return Result::BadPacket;
            }
            size_t length = UnChar(static_cast<uint8_t>(m_body[3])) * 95 + UnChar(static_cast<uint8_t>(m_body[4]));
            if (length < 1 || length > kLongLimit) {
                m_state = State::Hunt;
                return Result::BadPacket;
            }
            m_need = length;
            return Result::None;
        }
        m_state = State::Hunt;
        return Complete();
    }
    return Result::None;
}

PacketReader::Result PacketReader::Complete()
{
    size_t header = m_long ? 6 : 3;
    auto tryCheck = [&](int type) {
        size_t check = CheckLength(type);
        if (m_body.size() < header + check)
            return false;
        size_t split = m_body.size() - check;
        if (BlockCheck(type, m_body.substr(0, split)) != m_body.substr(split))
            return false;
        m_packet.data = m_body.substr(header, split - header);
        return true;
    };
    m_packet.seq = static_cast<int>(UnChar(static_cast<uint8_t>(m_body[1])) & 63);
    m_packet.type = m_body[2];
    // A repeated Send-Init still carries the single-character check.
    bool good = tryCheck(m_checkType) || (m_packet.type == 'S' && m_checkType != 1 && tryCheck(1));
    return good ? Result::Packet : Result::BadPacket;
}

} // namespace ulvport::kermit
