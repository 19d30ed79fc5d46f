#pragma once
// ZMODEM on the wire: frame types, header layout, and the encoder for hex
// headers, binary headers (CRC-16 or CRC-32) and ZDLE-escaped data subpackets.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ulvport::zmodem {

constexpr uint8_t ZPAD = '*';
constexpr uint8_t ZDLE = 0x18;  // also CAN
constexpr uint8_t ZDLEE = ZDLE ^ 0x40;

// The abort: ten CANs (five in a row end any session), then as many
// backspaces to erase them should they reach a shell after all.
inline std::string AbortSequence() { return std::string(10, static_cast<char>(ZDLE)) + std::string(10, '\b'); }
constexpr uint8_t ZBIN = 'A';
constexpr uint8_t ZHEX = 'B';
constexpr uint8_t ZBIN32 = 'C';
constexpr uint8_t XON = 0x11;
constexpr uint8_t XOFF = 0x13;

enum FrameType : uint8_t {
    ZRQINIT = 0, ZRINIT = 1, ZSINIT = 2, ZACK = 3, ZFILE = 4, ZSKIP = 5, ZNAK = 6,
    ZABORT = 7, ZFIN = 8, ZRPOS = 9, ZDATA = 10, ZEOF = 11, ZFERR = 12, ZCRC = 13,
    ZCHALLENGE = 14, ZCOMPL = 15, ZCAN = 16, ZFREECNT = 17, ZCOMMAND = 18, ZSTDERR = 19,
    kLastFrameType = ZSTDERR
};

// Subpacket ends (the byte after ZDLE).
enum SubpacketEnd : uint8_t { ZCRCE = 'h', ZCRCG = 'i', ZCRCQ = 'j', ZCRCW = 'k' };
constexpr uint8_t ZRUB0 = 'l';  // escaped 0x7F
constexpr uint8_t ZRUB1 = 'm';  // escaped 0xFF

// ZRINIT capability flags (ZF0).
constexpr uint8_t CANFDX = 0x01, CANOVIO = 0x02, CANBRK = 0x04, CANFC32 = 0x20, ESCCTL = 0x40,
                  ESC8 = 0x80;
// ZSINIT flags (ZF0).
constexpr uint8_t TESCCTL = 0x40;
// ZFILE conversion option (ZF0).
constexpr uint8_t ZCBIN = 1, ZCNL = 2, ZCRESUM = 3;

enum class HeaderEncoding { Hex, Binary16, Binary32 };

// Four header bytes in wire order: ZP0..ZP3, where ZF0 is ZP3 and ZF3 is ZP0.
struct Header {
    uint8_t type = ZRQINIT;
    std::array<uint8_t, 4> bytes{};
    HeaderEncoding encoding = HeaderEncoding::Hex;

    uint32_t Position() const
    {
        return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    }
    uint8_t Flag(int index) const { return bytes[3 - index]; }  // ZF0..ZF3
    static Header WithPosition(uint8_t type, uint32_t position);
    static Header WithFlags(uint8_t type, uint8_t zf0, uint8_t zf1 = 0, uint8_t zf2 = 0, uint8_t zf3 = 0);
};

// The value of a hex header's digit (either case, the 8th bit ignored); -1
// for any other byte.
int HexDigitValue(uint8_t byte);

// Appends frames to an output string, escaping as the peer asked.
class FrameEncoder {
public:
    void SetEscapeAllControls(bool on) { m_escapeAllControls = on; }
    bool EscapesAllControls() const { return m_escapeAllControls; }

    void AppendHexHeader(std::string& out, const Header& header);
    void AppendBinaryHeader(std::string& out, const Header& header, bool crc32);
    void AppendSubpacket(std::string& out, const uint8_t* data, size_t count, SubpacketEnd end, bool crc32);

private:
    void AppendEscaped(std::string& out, uint8_t byte);
    bool m_escapeAllControls = false;
    uint8_t m_lastSent = 0;
};

} // namespace ulvport::zmodem
