/*
 * Turns raw ZMODEM bytes into events. Feed counts CANs and then steps the state machine: hex
 * headers go through FeedHex, while binary headers and subpackets share FeedEscaped, which undoes
 * ZDLE escapes and passes each decoded byte to TakeEscapedByte. The two Finish methods check the
 * CRC, pick the next state and build the event. TakePlainData is a shortcut for runs that need no
 * decoding; when it returns 0, the next byte has to go through Feed.
 */
#include "ulvport/core/transfer/ZmodemDecoder.h"

#include "ulvport/core/transfer/ZmodemCrc.h"

#include <algorithm>

namespace ulvport::zmodem {
namespace {

// The high bit is ignored, so 0x91 counts as XON just like 0x11.
bool IsFlowControl(uint8_t byte)
{
    return (byte & 0x7F) == XON || (byte & 0x7F) == XOFF;
}

bool IsSubpacketEnd(uint8_t byte)
{
    return byte == ZCRCE || byte == ZCRCG || byte == ZCRCQ || byte == ZCRCW;
}

bool NeedsDecoding(uint8_t byte)
{
    return byte == ZDLE || IsFlowControl(byte);
}

} // namespace

// Works only in the Data state with no escape pending, since a ZDLE changes the meaning of the
// byte after it. The returned count includes bytes that did not fit: with 8190 bytes held, a run
// of 5 stores 2, sets m_overflow and returns 5, and FinishSubpacket then rejects the subpacket.
size_t FrameDecoder::TakePlainData(const uint8_t* data, size_t count)
{
    if (m_state != State::Data || m_afterZdle)
        return 0;
    size_t run = 0;
    while (run < count && !NeedsDecoding(data[run]))
        ++run;
    if (run == 0)
        return 0;
    m_cancelRun = 0;
    size_t room = kMaxSubpacket - std::min(kMaxSubpacket, m_data.size());
    m_data.insert(m_data.end(), data, data + std::min(run, room));
    if (run > room)
        m_overflow = true;
    return run;
}

DecoderEvent FrameDecoder::Event(DecoderEvent::Kind kind)
{
    DecoderEvent event;
    event.kind = kind;
    return event;
}

void FrameDecoder::StartAfterZdle()
{
    Hunt();
    m_state = State::GotPadZdle;
}

// Leaves m_cancelRun alone, so a CAN that spoils a hex header still counts towards the five.
// m_delivered is kept too, so Data() stays readable.
void FrameDecoder::Hunt()
{
    m_state = State::Hunt;
    m_afterZdle = false;
    m_rawCount = 0;
    m_hexNibble = -1;
    m_data.clear();
    m_crcCount = 0;
    m_overflow = false;
}

void FrameDecoder::ExpectSubpackets(bool on)
{
    if (on) {
        m_state = State::Data;
        m_afterZdle = false;
        m_data.clear();
        m_overflow = false;
    } else if (m_state == State::Data || m_state == State::DataCrc) {
        Hunt();
    }
}

bool FrameDecoder::CarriesData(uint8_t type) const
{
    return type == ZFILE || type == ZSINIT || type == ZDATA || type == ZCOMMAND;
}

DecoderEvent FrameDecoder::Feed(uint8_t byte)
{
    // Five CANs in a row cancel the session whatever state we are in
    // (ZDLE itself is CAN; escaped data never holds two in a row).
    if (byte == ZDLE) {
        if (++m_cancelRun >= 5) {
            m_cancelRun = 0;
            Hunt();
            return Event(DecoderEvent::Kind::Cancel);
        }
    } else {
        m_cancelRun = 0;
    }

    switch (m_state) {
    case State::Hunt:
        if ((byte & 0x7F) == ZPAD)
            m_state = State::GotPad;
        return {};
    case State::GotPad:
        if (byte == ZDLE)
            m_state = State::GotPadZdle;
        else if ((byte & 0x7F) != ZPAD)
            m_state = State::Hunt;
        return {};
    case State::GotPadZdle:
        m_rawCount = 0;
        m_afterZdle = false;
        if (byte == ZHEX) {
            m_state = State::HexDigits;
            m_hexNibble = -1;
        } else if (byte == ZBIN || byte == ZBIN32) {
            // Holds for the whole frame: the CRC width chosen by the header also applies to the
            // subpackets that follow it.
            m_crc32 = byte == ZBIN32;
            m_state = State::BinaryHeader;
        } else if (byte != ZDLE) {
            m_state = (byte & 0x7F) == ZPAD ? State::GotPad : State::Hunt;
        }
        return {};
    case State::HexDigits:
        return FeedHex(byte);
    case State::HexTrailer:
        // CR and LF after a hex header; anything else is left for the hunt.
        if ((byte & 0x7F) == '\r' || (byte & 0x7F) == '\n') {
            if (--m_trailerLeft > 0)
                return {};
            m_state = CarriesData(m_header.type) ? State::Data : State::Hunt;
            return {};
        }
        m_state = CarriesData(m_header.type) ? State::Data : State::Hunt;
        return Feed(byte);
    case State::BinaryHeader:
    case State::Data:
    case State::DataCrc:
        return FeedEscaped(byte);
    }
    return {};
}

// Pairs digits into bytes, high nibble first: '1' then '8' gives 0x18. m_hexNibble is -1 while no
// half byte is waiting. Seven bytes make a header: the type, four data bytes and a two-byte CRC.
DecoderEvent FrameDecoder::FeedHex(uint8_t byte)
{
    int value = HexDigitValue(byte);
    if (value < 0) {
        // Hunt resets the state, so GotPad has to be set after it: the byte that broke this header
        // may be the ZPAD of the next one.
        Hunt();
        if ((byte & 0x7F) == ZPAD)
            m_state = State::GotPad;
        return Event(DecoderEvent::Kind::BadHeader);
    }
    if (m_hexNibble < 0) {
        m_hexNibble = value;
        return {};
    }
    m_raw[m_rawCount++] = static_cast<uint8_t>((m_hexNibble << 4) | value);
    m_hexNibble = -1;
    if (m_rawCount < 7)
        return {};
    // Running the CRC over the header and its own two CRC bytes leaves 0 when all seven are
    // intact.
    uint16_t check = Crc16(m_raw, 7);
    m_header.type = m_raw[0];
    for (int i = 0; i < 4; ++i)
        m_header.bytes[i] = m_raw[1 + i];
    m_header.encoding = HeaderEncoding::Hex;
    m_crc32 = false;
    if (check != 0 || m_header.type > kLastFrameType) {
        Hunt();
        return Event(DecoderEvent::Kind::BadHeader);
    }
    m_state = State::HexTrailer;
    m_trailerLeft = 2;
    m_data.clear();
    m_overflow = false;
    m_afterZdle = false;
    DecoderEvent event = Event(DecoderEvent::Kind::Header);
    event.header = m_header;
    return event;
}

DecoderEvent FrameDecoder::FeedEscaped(uint8_t byte)
{
    if (m_afterZdle) {
        m_afterZdle = false;
        if (byte == ZDLE)
            return {};  // part of a CAN run; counted above
        if (IsSubpacketEnd(byte))
            return TakeEscapedByte(byte, true);
        if (byte == ZRUB0)
            return TakeEscapedByte(0x7F, false);
        if (byte == ZRUB1)
            return TakeEscapedByte(0xFF, false);
        // A flow control byte that slips in between ZDLE and its partner is dropped, and the
        // escape stays pending for the byte after it.
        if (IsFlowControl(byte)) {
            m_afterZdle = true;
            return {};
        }
        // An escaped control byte travels with bit 6 flipped, so 0x58 turns back into 0x18, which
        // is ZDLE itself.
        if ((byte & 0x60) == 0x40)
            return TakeEscapedByte(byte ^ 0x40, false);
        // A bad escape: the frame is garbled.
        bool header = m_state == State::BinaryHeader;
        Hunt();
        return Event(header ? DecoderEvent::Kind::BadHeader : DecoderEvent::Kind::BadSubpacket);
    }
    if (byte == ZDLE) {
        m_afterZdle = true;
        return {};
    }
    if (IsFlowControl(byte))
        return {};
    return TakeEscapedByte(byte, false);
}

// frameEnd marks an end code that followed a ZDLE, which is legal only inside data. An unescaped
// byte of the same value arrives with false and is stored as ordinary data.
DecoderEvent FrameDecoder::TakeEscapedByte(int value, bool frameEnd)
{
    uint8_t byte = static_cast<uint8_t>(value);
    if (m_state == State::BinaryHeader) {
        if (frameEnd) {
            Hunt();
            return Event(DecoderEvent::Kind::BadHeader);
        }
        m_raw[m_rawCount++] = byte;
        return m_rawCount == (m_crc32 ? 9u : 7u) ? FinishBinaryHeader() : DecoderEvent{};
    }
    if (m_state == State::Data) {
        if (frameEnd) {
            m_end = static_cast<SubpacketEnd>(byte);
            m_state = State::DataCrc;
            m_crcCount = 0;
        } else if (m_data.size() < kMaxSubpacket) {
            m_data.push_back(byte);
        } else {
            m_overflow = true;
        }
        return {};
    }
    // DataCrc
    if (frameEnd) {
        Hunt();
        return Event(DecoderEvent::Kind::BadSubpacket);
    }
    m_crcBytes[m_crcCount++] = byte;
    return m_crcCount == (m_crc32 ? 4u : 2u) ? FinishSubpacket() : DecoderEvent{};
}

DecoderEvent FrameDecoder::FinishBinaryHeader()
{
    bool good;
    if (m_crc32) {
        uint32_t crc = ~Crc32Raw(m_raw, 5);
        // The CRC-32 travels low byte first. The cast on the top byte keeps its shift out of the
        // sign bit of int.
        uint32_t sent = m_raw[5] | (m_raw[6] << 8) | (m_raw[7] << 16) | (static_cast<uint32_t>(m_raw[8]) << 24);
        good = crc == sent;
    } else {
        good = Crc16(m_raw, 7) == 0;
    }
    m_header.type = m_raw[0];
    for (int i = 0; i < 4; ++i)
        m_header.bytes[i] = m_raw[1 + i];
    m_header.encoding = m_crc32 ? HeaderEncoding::Binary32 : HeaderEncoding::Binary16;
    if (!good || m_header.type > kLastFrameType) {
        Hunt();
        return Event(DecoderEvent::Kind::BadHeader);
    }
    if (CarriesData(m_header.type)) {
        m_state = State::Data;
        m_data.clear();
        m_overflow = false;
    } else {
        m_state = State::Hunt;
    }
    DecoderEvent event = Event(DecoderEvent::Kind::Header);
    event.header = m_header;
    return event;
}

DecoderEvent FrameDecoder::FinishSubpacket()
{
    bool good;
    if (m_crc32) {
        // The end code is covered by the CRC too, so it is added after the payload.
        uint32_t crc = ~Crc32Update(Crc32Raw(m_data.data(), m_data.size()), m_end);
        uint32_t sent = m_crcBytes[0] | (m_crcBytes[1] << 8) | (m_crcBytes[2] << 16) |
                        (static_cast<uint32_t>(m_crcBytes[3]) << 24);
        good = crc == sent;
    } else {
        uint16_t crc = Crc16Update(Crc16(m_data.data(), m_data.size()), m_end);
        // The CRC-16 travels high byte first, unlike the CRC-32: 0x12 then 0x34 is 0x1234.
        good = crc == ((m_crcBytes[0] << 8) | m_crcBytes[1]);
    }
    if (!good || m_overflow) {
        Hunt();
        return Event(DecoderEvent::Kind::BadSubpacket);
    }
    // The swap hands the payload to Data() without copying it; it stays there until the next good
    // subpacket replaces it.
    m_delivered.swap(m_data);
    m_data.clear();
    // ZCRCE and ZCRCW end the frame: a header comes next.
    if (m_end == ZCRCE || m_end == ZCRCW)
        m_state = State::Hunt;
    else
        m_state = State::Data;
    DecoderEvent event = Event(DecoderEvent::Kind::Subpacket);
    event.end = m_end;
    return event;
}

} // namespace ulvport::zmodem
