#include "ulvport/core/transfer/BPlusCheck.h"

namespace ulvport::bplus {

uint8_t AddToChecksum(uint8_t sum, uint8_t byte)
{
    // Rotate left by one, then add with the carry brought round again.
    unsigned value = static_cast<unsigned>(sum) << 1;
    if (value > 0xFF)
        value = (value & 0xFF) + 1;
    value += byte;
    if (value > 0xFF)
        value = (value & 0xFF) + 1;
    return static_cast<uint8_t>(value);
}

uint16_t AddToCrc16(uint16_t crc, uint8_t byte)
{
    crc ^= static_cast<uint16_t>(byte) << 8;
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021) : static_cast<uint16_t>(crc << 1);
    return crc;
}

void CheckValue::Add(uint8_t byte)
{
    if (m_method == CheckMethod::Crc16)
        m_value = AddToCrc16(m_value, byte);
    else
        m_value = AddToChecksum(static_cast<uint8_t>(m_value), byte);
}

void CheckValue::Add(const std::string& bytes)
{
    for (char c : bytes)
        Add(static_cast<uint8_t>(c));
}

std::string CheckValue::Bytes() const
{
    if (m_method == CheckMethod::Crc16)
        return {static_cast<char>(m_value >> 8), static_cast<char>(m_value & 0xFF)};
    return {static_cast<char>(m_value)};
}

} // namespace ulvport::bplus
