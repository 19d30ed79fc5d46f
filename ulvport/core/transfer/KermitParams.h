#pragma once
// The Send-Init exchange: each side says what it can take, and both then use
// what the two agree on.

#include <string>

#include "ulvport/core/transfer/KermitCoding.h"

namespace ulvport::kermit {

// Capability bits of the CAPAS field.
constexpr unsigned kCapLongPackets = 2;
constexpr unsigned kCapWindows = 4;
constexpr unsigned kCapAttributes = 8;
// WHATAMI bits: the field is present and valid; the peer can stream.
constexpr unsigned kWhatAmIValid = 32;

struct InitParams {
    unsigned maxLength = 94;     // MAXL: the longest normal packet this side takes
    unsigned timeoutSeconds = 10;
    unsigned padCount = 0;
    char padChar = 0;
    char eol = '\r';
    char qctl = '#';
    char qbin = 'Y';             // 'Y' will do it, 'N' won't, another character asks for it
    int checkType = 3;
    char rept = '~';             // ' ' none
    unsigned capabilities = kCapLongPackets | kCapWindows | kCapAttributes;
    unsigned window = 1;         // window slots, 1 to 31
    unsigned maxLongLength = 0;  // 0: no long packets
    bool whatAmISent = false;    // the peer announced itself (a current Kermit)
};

std::string WriteInit(const InitParams& params);
// Fields missing at the end take their defaults, as the protocol allows.
InitParams ReadInit(const std::string& data);

// What both sides use, from this side's offer and the peer's.
struct Agreed {
    int checkType = 1;
    size_t sendLength = 94;    // the longest packet we may send (LEN or LENX)
    unsigned window = 1;
    bool attributes = false;
    char peerEol = '\r';
    unsigned peerTimeoutSeconds = 10;
    Prefixing sending;         // each side prefixes with its own QCTL
    Prefixing receiving;
};

// On a 7-bit line this side's offer asks for 8th-bit prefixing (qbin '&').
// `flowControl`: XON and XOFF on the line are flow control, never data.
Agreed Agree(const InitParams& ours, const InitParams& theirs, bool flowControl = false);

} // namespace ulvport::kermit
