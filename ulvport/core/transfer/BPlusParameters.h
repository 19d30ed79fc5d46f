#pragma once
// What the two sides of a B+ session agree on through the transport parameter
// packets ('+'): how many packets each may send ahead, the block size, the
// check value and which bytes are quoted. Each side offers its own; both then
// take the smaller of each (send and receive windows crossed) and quote every
// byte either side asked for.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "ulvport/core/transfer/BPlusCheck.h"

namespace ulvport::bplus {

// The bytes 0x00-0x1F and 0x80-0x9F that go on the line as DLE and a
// printable stand-in. ETX, ENQ, DLE, XON, XOFF and NAK are always among them:
// the framing and the flow control depend on never seeing them raw.
class QuoteSet {
public:
    QuoteSet();
    // Every byte that can be quoted: the set a '+' packet travels under.
    static QuoteSet Everything();
    // From the eight mask bytes of a '+' packet: the first four cover
    // 0x00-0x1F, the last four 0x80-0x9F, the high bit of each the lowest byte.
    static QuoteSet FromMask(const std::array<uint8_t, 8>& mask);
    std::array<uint8_t, 8> Mask() const;

    bool Quotes(uint8_t byte) const { return m_quoted[byte]; }
    void Add(const QuoteSet& other);
    bool operator==(const QuoteSet& other) const { return m_quoted == other.m_quoted; }

private:
    std::array<bool, 256> m_quoted{};
};

// The byte after DLE that stands for a quoted byte, and back.
uint8_t QuotedForm(uint8_t byte);
uint8_t UnquotedForm(uint8_t standIn);

struct TransportParameters {
    uint8_t windowSend = 0;     // packets sent ahead beyond the first
    uint8_t windowReceive = 0;  // packets accepted ahead beyond the first
    uint8_t blockSize = 4;      // in units of 128 bytes; 0 means 4
    uint8_t checkMethod = 0;    // 0 checksum, 1 CRC-16 (2 and 3 are never taken here)
    uint8_t quoteLevel = 1;     // obsolete; the mask says what is quoted
    uint8_t transportLayer = 0;
    std::array<uint8_t, 8> quoteMask{};
    uint8_t downloadResume = 0;
    uint8_t uploadResume = 0;
    uint8_t fileInfo = 0;

    // The packet's bytes after its type byte.
    std::string Encode() const;
    // Missing trailing fields keep their defaults; extra ones are ignored.
    static TransportParameters Decode(const std::string& afterType);
};

struct SessionParameters {
    size_t sendWindow = 1;     // packets that may wait for their acknowledgement
    size_t blockSize = 512;    // largest data block
    CheckMethod check = CheckMethod::Checksum;
    QuoteSet quoting;
    bool fileInfo = false;
};

// Before any '+' exchange: one packet at a time, 512 bytes, the checksum.
SessionParameters ClassicParameters();
SessionParameters Negotiate(const TransportParameters& ours, const TransportParameters& theirs);

// The largest data block either side ever uses, and the window bound that
// keeps sequence digits (0-9) from being mistaken for one another.
constexpr size_t kMaxBlockSize = 2048;
constexpr size_t kMaxSendWindow = 4;

} // namespace ulvport::bplus
