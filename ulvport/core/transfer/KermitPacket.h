#pragma once
// Kermit packets on the line: the block checks, writing a packet (normal or
// long) and reading packets out of a byte stream. A packet is
//   MARK LEN SEQ TYPE [LENX1 LENX2 HCHECK] DATA CHECK EOL
// with LEN blank (tochar 0) for a long packet, whose length is in LENX.

#include <cstdint>
#include <algorithm>
#include <string>

namespace ulvport::kermit {

constexpr uint8_t kMark = 0x01;        // SOH starts every packet
constexpr uint8_t kDefaultEol = '\r';
constexpr size_t kShortLimit = 94;     // largest LEN of a normal packet
constexpr size_t kLongLimit = 9024;    // largest LENX: 94 * 95 + 94

inline char ToChar(unsigned value) { return static_cast<char>(value + 32); }
inline unsigned UnChar(uint8_t c) { return static_cast<unsigned>(c - 32) & 0xFF; }
// Control characters travel as their printable twin and back.
inline uint8_t Ctl(uint8_t c) { return c ^ 0x40; }

// Block check of `type` (1, 2 or 3) over `text`, as the characters sent.
std::string BlockCheck(int type, const std::string& text);
size_t CheckLength(int type);

struct Packet {
    int seq = 0;
    char type = 0;
    std::string data;  // still encoded: the data field as it travelled
};

// A whole packet with its mark and end-of-line; long when the data field
// does not fit a normal one.
std::string WritePacket(const Packet& packet, int checkType, uint8_t eol = kDefaultEol);

// The largest data field a packet of at most `maxLength` (the LEN or LENX a
// peer accepts) carries with the given check.
size_t DataRoom(size_t maxLength, int checkType);

// Reads packets byte by byte. The check type in force is given for each
// packet: the Send-Init and its answer always use type 1.
class PacketReader {
public:
    enum class Result { None, Packet, BadPacket };

    // Only the low seven bits count on a line with parity.
    void SetSevenBit(bool sevenBit) { m_sevenBit = sevenBit; }
    void SetCheckType(int type) { m_checkType = type; }
    int CheckType() const { return m_checkType; }

    Result Feed(uint8_t byte);
    // The packet just read (valid after Result::Packet).
    const Packet& Last() const { return m_packet; }
    // True while inside a packet (between a mark and its end).
    bool InPacket() const { return m_state != State::Hunt; }
    // Drops the packet being read.
    void Reset() { m_state = State::Hunt; }

private:
    enum class State { Hunt, Len, Body };
    Result Complete();

    State m_state = State::Hunt;
    bool m_sevenBit = false;
    int m_checkType = 1;
    size_t m_need = 0;  // characters still to come after LEN
    bool m_long = false;
    std::string m_body;  // LEN and what follows it
    Packet m_packet;
};

} // namespace ulvport::kermit
