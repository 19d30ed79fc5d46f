#pragma once
// The data field of Kermit packets: control characters prefixed (all of them,
// or only those the line cannot carry), 8th-bit prefixing on a 7-bit line, and
// repeat counts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace ulvport::kermit {

struct Prefixing {
    char qctl = '#';
    char qbin = 0;  // 0: eight-bit bytes travel as they are
    char rept = 0;  // 0: no repeat counts
    // Which byte values the sender prefixes as control characters (a 7-bit
    // value when qbin is on). Every control character unless told otherwise.
    std::array<bool, 256> prefixed = AllControls();

    static std::array<bool, 256> AllControls();
    // Only what a current Kermit cannot take bare: the packet mark, the end
    // of line (C-Kermit ends a packet there) and NUL (C-Kermit may stop
    // decoding a packet at one), and XON and XOFF (both widths) when the line
    // uses them for flow control. gkermit and C-Kermit take the 8-bit twins
    // of the first three as data on an 8-bit line.
    static std::array<bool, 256> LineUnsafeOnly(bool flowControl);
};

// Encodes bytes into a data field of at most `room` characters; returns how
// many input bytes went in (a prefixed sequence is never split).
size_t EncodeData(const Prefixing& prefixing, const uint8_t* data, size_t count, size_t room, std::string& field);
// Encodes a field carrying text in full (file names, attributes); no repeats.
std::string EncodeText(const Prefixing& prefixing, const std::string& text);

// Decodes a data field; false when it is malformed (a prefix at its end).
// The output grows by at most 94 bytes per input character.
bool DecodeData(const Prefixing& prefixing, const std::string& field, std::string& out);

} // namespace ulvport::kermit
