#pragma once
// B+ on the wire: a packet is DLE 'B', a sequence digit, the packet's bytes
// (a type letter first) quoted, ETX and the check value quoted; between
// packets the sides exchange the short control sequences. FrameReader takes
// the line a byte at a time and says what it saw, holding all partial
// progress in itself.

#include <cstddef>
#include <cstdint>
#include <string>

#include "ulvport/core/transfer/BPlusParameters.h"

namespace ulvport::bplus {

constexpr uint8_t ETX = 0x03;
constexpr uint8_t ENQ = 0x05;
constexpr uint8_t DLE = 0x10;
constexpr uint8_t NAK = 0x15;

// Sequence numbers are the digits '0' to '9', counting round.
inline int NextSequence(int seq) { return (seq + 1) % 10; }

std::string EncodePacket(int seq, const std::string& packet, CheckMethod check, const QuoteSet& quoting);
inline std::string EncodeAck(int seq) { return {static_cast<char>(DLE), static_cast<char>('0' + seq)}; }
// Asks the peer to hold on: the acknowledgement will come.
inline std::string EncodeWait() { return {static_cast<char>(DLE), ';'}; }
// Ends the session at once, whatever state the peer is in.
inline std::string EncodePanicAbort() { return std::string(4, static_cast<char>(DLE)); }

struct FrameEvent {
    enum Kind {
        None,         // more bytes needed
        Packet,       // a packet whose check value is right: seq and bytes
        BadPacket,    // a damaged or overlong packet
        Ack,          // DLE and a digit: seq
        Wait,         // DLE ';'
        Nak,
        Enquiry,      // ENQ
        PlusAnswer,   // DLE '+' ...: a terminal's answer to ENQ, seq its digit, plusCount its '+'s
        PanicAbort,   // four DLEs in a row
    };
    Kind kind = None;
    int seq = 0;
    int plusCount = 0;
    std::string packet;
};

class FrameReader {
public:
    // The check value the next packets carry.
    void SetCheck(CheckMethod check) { m_check = check; }
    // Reads one byte; an event when it completes something.
    FrameEvent Feed(uint8_t byte);
    // Whether a packet is being read (so a pause is a lost tail, not silence).
    bool InPacket() const { return m_state >= State::Sequence; }

private:
    enum class State { Hunt, AfterDle, PlusAnswer, PlusAnswerDle, Sequence, Body, BodyQuoted, Check, CheckQuoted };
    FrameEvent Finish(FrameEvent::Kind kind);
    FrameEvent TakeCheckByte(uint8_t byte);

    State m_state = State::Hunt;
    CheckMethod m_check = CheckMethod::Checksum;
    int m_dleRun = 0;
    int m_plusCount = 0;
    int m_seq = 0;
    std::string m_packet;
    std::string m_checkBytes;
};

} // namespace ulvport::bplus
