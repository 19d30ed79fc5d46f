#include "ulvport/core/transfer/KermitParams.h"

#include <algorithm>

#include "ulvport/core/transfer/KermitPacket.h"

namespace ulvport::kermit {
namespace {

bool IsPrefixChar(char c)
{
    auto u = static_cast<uint8_t>(c);
    return (u >= 33 && u <= 62) || (u >= 96 && u <= 126);
}

} // namespace

std::string WriteInit(const InitParams& p)
{
    std::string out;
    out += ToChar(std::min(p.maxLength, 94u));
    out += ToChar(p.timeoutSeconds);
    out += ToChar(p.padCount);
    out += static_cast<char>(Ctl(static_cast<uint8_t>(p.padChar)));
    out += ToChar(static_cast<uint8_t>(p.eol));
    out += p.qctl;
    out += p.qbin;
    out += static_cast<char>('0' + p.checkType);
    out += p.rept;
    out += ToChar(p.capabilities & 0x3E);
    out += ToChar(std::clamp(p.window, 1u, 31u));
    out += ToChar(p.maxLongLength / 95);
    out += ToChar(p.maxLongLength % 95);
    // No checkpointing; WHATAMI says that this is a current Kermit.
    out += "0___";
    out += ToChar(kWhatAmIValid);
    return out;
}

InitParams ReadInit(const std::string& data)
{
    InitParams p;
    p.maxLength = 80;  // the protocol's default
    p.qbin = 'N';
    p.checkType = 1;
    p.rept = ' ';
    p.capabilities = 0;
    auto at = [&](size_t i) { return static_cast<uint8_t>(data[i]); };
    size_t n = data.size();
    if (n > 0) p.maxLength = std::clamp(UnChar(at(0)), 10u, 94u);
    if (n > 1) p.timeoutSeconds = UnChar(at(1)) & 0x7F;
    if (n > 2) p.padCount = UnChar(at(2)) & 0x7F;
    if (n > 3) p.padChar = static_cast<char>(Ctl(at(3)));
    if (n > 4) p.eol = static_cast<char>(UnChar(at(4)) & 0x7F);
    if (n > 5 && IsPrefixChar(static_cast<char>(at(5)))) p.qctl = static_cast<char>(at(5));
    if (n > 6) p.qbin = static_cast<char>(at(6));
    if (n > 7 && at(7) >= '1' && at(7) <= '3') p.checkType = at(7) - '0';
    if (n > 8) p.rept = static_cast<char>(at(8));
    size_t i = 9;
    if (n > i) {
        p.capabilities = UnChar(at(i)) & 0x3F;
        // Further CAPAS bytes follow while the lowest bit is set.
        while (n > i && (UnChar(at(i)) & 1))
            ++i;
        ++i;
    }
    if (n > i) p.window = std::clamp(UnChar(at(i)) & 0x3F, 1u, 31u);
    if (n > i + 2) p.maxLongLength = (UnChar(at(i + 1)) & 0x7F) * 95 + (UnChar(at(i + 2)) & 0x7F);
    // Checkpointing (four characters), then WHATAMI.
    size_t whatAmI = i + 7;
    if (n > whatAmI && (UnChar(at(whatAmI)) & kWhatAmIValid))
        p.whatAmISent = true;
    if (p.window == 0 || !(p.capabilities & kCapWindows))
        p.window = 1;
    if (!(p.capabilities & kCapLongPackets))
        p.maxLongLength = 0;
    return p;
}

Agreed Agree(const InitParams& ours, const InitParams& theirs, bool flowControl)
{
    Agreed a;
    a.checkType = ours.checkType == theirs.checkType ? ours.checkType : 1;
    unsigned both = ours.capabilities & theirs.capabilities;
    bool longPackets = (both & kCapLongPackets) && theirs.maxLongLength > 94 && ours.maxLongLength > 94;
    a.sendLength = longPackets ? std::min<size_t>(theirs.maxLongLength, kLongLimit) : theirs.maxLength;
    a.window = (both & kCapWindows) ? std::min(ours.window, theirs.window) : 1;
    a.attributes = (both & kCapAttributes) != 0;
    a.peerEol = theirs.eol ? theirs.eol : '\r';
    a.peerTimeoutSeconds = theirs.timeoutSeconds;
    a.sending.qctl = ours.qctl;
    a.receiving.qctl = theirs.qctl;
    // 8th-bit prefixing: one side asks with its prefix, the other agrees.
    char ask = IsPrefixChar(ours.qbin) ? ours.qbin : IsPrefixChar(theirs.qbin) ? theirs.qbin : 0;
    bool agree = (ours.qbin == 'Y' || ours.qbin == ask) && (theirs.qbin == 'Y' || theirs.qbin == ask);
    if (ask && agree && ask != ours.qctl && ask != theirs.qctl)
        a.sending.qbin = a.receiving.qbin = ask;
    if (ours.rept == theirs.rept && IsPrefixChar(ours.rept) && ours.rept != ours.qctl && ours.rept != theirs.qctl &&
        ours.rept != a.sending.qbin)
        a.sending.rept = a.receiving.rept = ours.rept;
    // A current Kermit (it says what it is) reads packets by their length,
    // so only the characters that frame packets or steer the line need
    // prefixing; an older one gets every control character prefixed.
    if (theirs.whatAmISent)
        a.sending.prefixed = Prefixing::LineUnsafeOnly(flowControl);
    return a;
}

} // namespace ulvport::kermit
