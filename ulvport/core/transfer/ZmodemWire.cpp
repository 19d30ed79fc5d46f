#include "ulvport/core/transfer/ZmodemWire.h"

#include "ulvport/core/transfer/ZmodemCrc.h"

namespace ulvport::zmodem {
namespace {

void AppendHexByte(std::string& out, uint8_t byte)
{
    static const char kDigits[] = "0123456789abcdef";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

// True for bytes that go out as they are whatever came before them.
constexpr bool NeverEscapedByte(uint8_t byte, bool escapeAllControls)
{
    if (byte & 0x60)
        return true;  // 0x20..0x7F and 0xA0..0xFF: printable in both halves
    if (escapeAllControls)
        return false;
    switch (byte & 0x7F) {
    case ZDLE: case 0x10: case XON: case XOFF: case 0x0D:
        return false;
    default:
        return true;
    }
}

struct NeverEscapedTable {
    bool plain[256];
    bool allControls[256];
};

constexpr NeverEscapedTable MakeNeverEscapedTable()
{
    NeverEscapedTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        table.plain[byte] = NeverEscapedByte(static_cast<uint8_t>(byte), false);
        table.allControls[byte] = NeverEscapedByte(static_cast<uint8_t>(byte), true);
    }
    return table;
}

constexpr NeverEscapedTable kNeverEscaped = MakeNeverEscapedTable();

const bool* NeverEscapedBytes(bool escapeAllControls)
{
    return escapeAllControls ? kNeverEscaped.allControls : kNeverEscaped.plain;
}

} // namespace

int HexDigitValue(uint8_t byte)
{
    byte &= 0x7F;
    if (byte >= '0' && byte <= '9')
        return byte - '0';
    if (byte >= 'a' && byte <= 'f')
        return byte - 'a' + 10;
    if (byte >= 'A' && byte <= 'F')
        return byte - 'A' + 10;
    return -1;
}

Header Header::WithPosition(uint8_t type, uint32_t position)
{
    Header header;
    header.type = type;
    for (int i = 0; i < 4; ++i)
        header.bytes[i] = static_cast<uint8_t>(position >> (8 * i));
    return header;
}

Header Header::WithFlags(uint8_t type, uint8_t zf0, uint8_t zf1, uint8_t zf2, uint8_t zf3)
{
    Header header;
    header.type = type;
    header.bytes = {zf3, zf2, zf1, zf0};
    return header;
}

void FrameEncoder::AppendEscaped(std::string& out, uint8_t byte)
{
    bool escape = false;
    switch (byte) {
    case ZDLE: case 0x10: case XON: case XOFF: case 0x90: case 0x91: case 0x93:
        escape = true;
        break;
    case 0x0D: case 0x8D:
        // "@" CR is a command sequence to some packet networks.
        escape = m_escapeAllControls || (m_lastSent & 0x7F) == '@';
        break;
    default:
        escape = m_escapeAllControls && (byte & 0x60) == 0;
        break;
    }
    if (escape) {
        out += static_cast<char>(ZDLE);
        byte ^= 0x40;
    }
    out += static_cast<char>(byte);
    m_lastSent = byte;
}

void FrameEncoder::AppendHexHeader(std::string& out, const Header& header)
{
    out += "**";
    out += static_cast<char>(ZDLE);
    out += static_cast<char>(ZHEX);
    uint16_t crc = Crc16Update(0, header.type);
    AppendHexByte(out, header.type);
    for (uint8_t byte : header.bytes) {
        AppendHexByte(out, byte);
        crc = Crc16Update(crc, byte);
    }
    AppendHexByte(out, static_cast<uint8_t>(crc >> 8));
    AppendHexByte(out, static_cast<uint8_t>(crc));
    out += '\r';
    out += static_cast<char>(0x8A);
    // XON restarts a sender that an XOFF in line noise may have stopped.
    if (header.type != ZFIN && header.type != ZACK)
        out += static_cast<char>(XON);
    m_lastSent = XON;
}

void FrameEncoder::AppendBinaryHeader(std::string& out, const Header& header, bool crc32)
{
    out += static_cast<char>(ZPAD);
    out += static_cast<char>(ZDLE);
    out += static_cast<char>(crc32 ? ZBIN32 : ZBIN);
    m_lastSent = crc32 ? ZBIN32 : ZBIN;
    AppendEscaped(out, header.type);
    for (uint8_t byte : header.bytes)
        AppendEscaped(out, byte);
    if (crc32) {
        uint32_t crc = Crc32Update(0xFFFFFFFFu, header.type);
        crc = ~Crc32Raw(header.bytes.data(), header.bytes.size(), crc);
        for (int i = 0; i < 4; ++i)
            AppendEscaped(out, static_cast<uint8_t>(crc >> (8 * i)));
    } else {
        uint16_t crc = Crc16(header.bytes.data(), header.bytes.size(), Crc16Update(0, header.type));
        AppendEscaped(out, static_cast<uint8_t>(crc >> 8));
        AppendEscaped(out, static_cast<uint8_t>(crc));
    }
}

void FrameEncoder::AppendSubpacket(std::string& out, const uint8_t* data, size_t count,
                                   SubpacketEnd end, bool crc32)
{
    out.reserve(out.size() + count + count / 16 + 16);
    const bool* neverEscaped = NeverEscapedBytes(m_escapeAllControls);
    for (size_t i = 0; i < count;) {
        // Runs of bytes that need no escape go out in one piece.
        size_t run = i;
        while (run < count && neverEscaped[data[run]])
            ++run;
        if (run > i) {
            out.append(reinterpret_cast<const char*>(data + i), run - i);
            m_lastSent = data[run - 1];
            i = run;
            continue;
        }
        AppendEscaped(out, data[i++]);
    }
    out += static_cast<char>(ZDLE);
    out += static_cast<char>(end);
    m_lastSent = end;
    if (crc32) {
        uint32_t crc = ~Crc32Update(Crc32Raw(data, count), end);
        for (int i = 0; i < 4; ++i)
            AppendEscaped(out, static_cast<uint8_t>(crc >> (8 * i)));
    } else {
        uint16_t crc = Crc16Update(Crc16(data, count), end);
        AppendEscaped(out, static_cast<uint8_t>(crc >> 8));
        AppendEscaped(out, static_cast<uint8_t>(crc));
    }
    // A frame that waits for an answer ends with XON, in case the line was stopped.
    if (end == ZCRCW)
        out += static_cast<char>(XON);
}

} // namespace ulvport::zmodem
