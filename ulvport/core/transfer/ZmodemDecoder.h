#pragma once
// Byte-at-a-time reader of the ZMODEM stream. It hunts for headers, decodes hex
// and binary headers, and after a header that carries data (ZFILE, ZSINIT,
// ZDATA, ZCOMMAND) reads subpackets until one ends the frame. All progress is
// kept in the object, so input may be split anywhere.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ulvport/core/transfer/ZmodemWire.h"

namespace ulvport::zmodem {

struct DecoderEvent {
    enum class Kind {
        None,           // byte taken, nothing complete yet
        Header,         // header holds a good header
        BadHeader,      // a header failed its check or was garbled
        Subpacket,      // data/end hold a good subpacket
        BadSubpacket,   // a subpacket failed its check, was garbled or too long
        Cancel,         // five CANs in a row: the peer aborted
    };
    Kind kind = Kind::None;
    Header header;
    SubpacketEnd end = ZCRCE;
};

class FrameDecoder {
public:
    static constexpr size_t kMaxSubpacket = 8192;

    // Start as if "*" ZDLE had already been read (the caller's wait loop took them).
    void StartAfterZdle();
    // Forget any partial frame and hunt for the next header.
    void Hunt();
    // After a good header of a data-carrying type the decoder reads subpackets;
    // the owner can stop that (for example, a ZDATA at the wrong position).
    void ExpectSubpackets(bool on);
    bool InSubpacket() const { return m_state == State::Data; }
    bool Hunting() const { return m_state == State::Hunt; }

    DecoderEvent Feed(uint8_t byte);
    // Inside a subpacket, takes the run of plain data bytes at the front of
    // data in one go; returns how many (0 when the next byte needs Feed).
    size_t TakePlainData(const uint8_t* data, size_t count);
    // The data of the last Subpacket event.
    const std::vector<uint8_t>& Data() const { return m_delivered; }

private:
    enum class State {
        Hunt, GotPad, GotPadZdle, HexDigits, HexTrailer, BinaryHeader, Data, DataCrc
    };
    DecoderEvent FeedHex(uint8_t byte);
    DecoderEvent FeedEscaped(uint8_t byte);
    DecoderEvent TakeEscapedByte(int value, bool frameEnd);
    DecoderEvent FinishBinaryHeader();
    DecoderEvent FinishSubpacket();
    static DecoderEvent Event(DecoderEvent::Kind kind);
    bool CarriesData(uint8_t type) const;

    State m_state = State::Hunt;
    int m_cancelRun = 0;
    bool m_afterZdle = false;     // escape pending inside binary header or data
    bool m_crc32 = false;         // of the current frame
    uint8_t m_raw[16] = {};       // header bytes being collected
    size_t m_rawCount = 0;
    int m_hexNibble = -1;
    int m_trailerLeft = 0;
    Header m_header;
    std::vector<uint8_t> m_data;       // subpacket being read
    std::vector<uint8_t> m_delivered;  // the last good one
    SubpacketEnd m_end = ZCRCE;
    uint8_t m_crcBytes[4] = {};
    size_t m_crcCount = 0;
    bool m_overflow = false;
};

} // namespace ulvport::zmodem
