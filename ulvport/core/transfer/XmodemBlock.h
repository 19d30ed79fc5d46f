#pragma once
// The blocks of XMODEM and YMODEM: a lead byte (SOH for 128 data bytes, STX
// for 1024), the block number and its complement, the data, and an 8-bit
// arithmetic checksum or a CRC-16. The reader takes a block byte by byte, so
// input split anywhere resumes.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ulvport::xmodem {

constexpr uint8_t SOH = 0x01;
constexpr uint8_t STX = 0x02;
constexpr uint8_t EOT = 0x04;
constexpr uint8_t ACK = 0x06;
constexpr uint8_t NAK = 0x15;
constexpr uint8_t CAN = 0x18;
constexpr uint8_t SUB = 0x1A;        // pads the last block of a file
constexpr uint8_t kWantCrc = 'C';    // the receiver asks for CRC blocks
constexpr uint8_t kWantStream = 'G'; // ... and for streaming without acknowledgements

constexpr size_t kShortBlock = 128;
constexpr size_t kLongBlock = 1024;

enum class Check { Sum, Crc16 };

uint8_t Checksum(const uint8_t* data, size_t count);

// Appends block `number` holding `count` bytes of data, padded with `pad` to
// `blockSize` (128 or 1024).
void AppendBlock(std::string& out, uint8_t number, const uint8_t* data, size_t count, size_t blockSize,
                 Check check, uint8_t pad = SUB);

// What a sender or receiver writes to stop the other side: CANs, then
// backspaces that erase them should a shell be reading by then.
std::string CancelSequence();

class BlockReader {
public:
    enum class Result { NeedMore, Good, Bad };

    // Begins a block after its lead byte (SOH or STX).
    void Start(uint8_t lead, Check check);
    Result Feed(uint8_t byte);

    uint8_t Number() const { return m_number; }
    const uint8_t* Data() const { return m_data.data(); }
    size_t Size() const { return m_size; }

private:
    Check m_check = Check::Crc16;
    size_t m_size = kShortBlock;
    size_t m_got = 0;  // bytes of the block read after the lead byte
    uint8_t m_number = 0;
    uint8_t m_complement = 0;
    uint16_t m_received = 0;  // the check as sent
    std::array<uint8_t, kLongBlock> m_data{};
};

} // namespace ulvport::xmodem
