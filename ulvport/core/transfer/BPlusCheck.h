#pragma once
// The two check values a B+ packet can carry: the one-byte rotating checksum
// every B session starts with, and the two-byte CRC-16 (polynomial 0x1021,
// most significant bit first, preset to all ones) the sides may agree on.
// Both run over the sequence digit, the packet's bytes and the ETX, taken
// before quoting.

#include <cstddef>
#include <cstdint>
#include <string>

namespace ulvport::bplus {

enum class CheckMethod : uint8_t { Checksum = 0, Crc16 = 1 };

uint8_t AddToChecksum(uint8_t sum, uint8_t byte);
uint16_t AddToCrc16(uint16_t crc, uint8_t byte);

class CheckValue {
public:
    explicit CheckValue(CheckMethod method) : m_method(method), m_value(method == CheckMethod::Crc16 ? 0xFFFF : 0) {}

    void Add(uint8_t byte);
    void Add(const std::string& bytes);
    // The bytes that go on the line after the ETX (before quoting): the
    // checksum, or the CRC's high byte then its low byte.
    std::string Bytes() const;
    static size_t SizeOf(CheckMethod method) { return method == CheckMethod::Crc16 ? 2 : 1; }
    uint16_t Value() const { return m_value; }

private:
    CheckMethod m_method;
    uint16_t m_value;
};

} // namespace ulvport::bplus
