#include "ulvport/core/transfer/XmodemBlock.h"

#include "ulvport/core/transfer/ZmodemCrc.h"

namespace ulvport::xmodem {

uint8_t Checksum(const uint8_t* data, size_t count)
{
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum = static_cast<uint8_t>(sum + data[i]);
    return sum;
}

void AppendBlock(std::string& out, uint8_t number, const uint8_t* data, size_t count, size_t blockSize,
                 Check check, uint8_t pad)
{
    std::array<uint8_t, kLongBlock> block;
    block.fill(pad);
    std::copy(data, data + std::min(count, blockSize), block.begin());
    out += static_cast<char>(blockSize == kLongBlock ? STX : SOH);
    out += static_cast<char>(number);
    out += static_cast<char>(~number);
    out.append(reinterpret_cast<const char*>(block.data()), blockSize);
    if (check == Check::Sum) {
        out += static_cast<char>(Checksum(block.data(), blockSize));
    } else {
        uint16_t crc = zmodem::Crc16(block.data(), blockSize);
        out += static_cast<char>(crc >> 8);
        out += static_cast<char>(crc & 0xFF);
    }
}

std::string CancelSequence()
{
    return std::string(8, static_cast<char>(CAN)) + std::string(8, '\b');
}

void BlockReader::Start(uint8_t lead, Check check)
{
    m_check = check;
    m_size = lead == STX ? kLongBlock : kShortBlock;
    m_got = 0;
    m_received = 0;
}

BlockReader::Result BlockReader::Feed(uint8_t byte)
{
    size_t checkBytes = m_check == Check::Sum ? 1 : 2;
    size_t at = m_got++;
    if (at == 0) {
        m_number = byte;
        return Result::NeedMore;
    }
    if (at == 1) {
        m_complement = byte;
        return Result::NeedMore;
    }
    if (at < 2 + m_size) {
        m_data[at - 2] = byte;
        return Result::NeedMore;
    }
    m_received = static_cast<uint16_t>((m_received << 8) | byte);
    if (at < 2 + m_size + checkBytes - 1)
        return Result::NeedMore;
    bool numbered = static_cast<uint8_t>(~m_number) == m_complement;
    uint16_t expected = m_check == Check::Sum ? Checksum(m_data.data(), m_size) : zmodem::Crc16(m_data.data(), m_size);
    return numbered && expected == m_received ? Result::Good : Result::Bad;
}

} // namespace ulvport::xmodem
