#pragma once
// The two checks of ZMODEM frames: CRC-16/XMODEM (polynomial 0x1021, start 0)
// and CRC-32 (IEEE, reflected, start and final inversion).

#include <cstddef>
#include <cstdint>

namespace ulvport::zmodem {

uint16_t Crc16Update(uint16_t crc, uint8_t byte);
uint16_t Crc16(const uint8_t* data, size_t count, uint16_t crc = 0);

// Running value without the final inversion; start with 0xFFFFFFFF and invert at the end.
uint32_t Crc32Update(uint32_t crc, uint8_t byte);
uint32_t Crc32Raw(const uint8_t* data, size_t count, uint32_t crc = 0xFFFFFFFFu);

} // namespace ulvport::zmodem
