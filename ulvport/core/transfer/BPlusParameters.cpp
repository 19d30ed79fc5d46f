#include "ulvport/core/transfer/BPlusParameters.h"

#include <algorithm>

namespace ulvport::bplus {

namespace {

constexpr uint8_t kAlwaysQuoted[] = {0x03, 0x05, 0x10, 0x11, 0x13, 0x15};

bool Quotable(unsigned byte)
{
    return byte < 0x20 || (byte >= 0x80 && byte < 0xA0);
}

} // namespace

QuoteSet::QuoteSet()
{
    for (uint8_t byte : kAlwaysQuoted)
        m_quoted[byte] = true;
}

QuoteSet QuoteSet::Everything()
{
    QuoteSet all;
    for (unsigned byte = 0; byte < 256; ++byte)
        all.m_quoted[byte] = Quotable(byte);
    return all;
}

QuoteSet QuoteSet::FromMask(const std::array<uint8_t, 8>& mask)
{
    QuoteSet set;
    for (unsigned i = 0; i < 64; ++i) {
        unsigned byte = i < 32 ? i : 0x80 + (i - 32);
        if (mask[i / 8] & (0x80 >> (i % 8)))
            set.m_quoted[byte] = true;
    }
    return set;
}

std::array<uint8_t, 8> QuoteSet::Mask() const
{
    std::array<uint8_t, 8> mask{};
    for (unsigned i = 0; i < 64; ++i) {
        unsigned byte = i < 32 ? i : 0x80 + (i - 32);
        if (m_quoted[byte])
            mask[i / 8] |= static_cast<uint8_t>(0x80 >> (i % 8));
    }
    return mask;
}

void QuoteSet::Add(const QuoteSet& other)
{
    for (size_t byte = 0; byte < m_quoted.size(); ++byte)
        m_quoted[byte] = m_quoted[byte] || other.m_quoted[byte];
}

uint8_t QuotedForm(uint8_t byte)
{
    return byte < 0x80 ? static_cast<uint8_t>(byte + 0x40) : static_cast<uint8_t>((byte & 0x1F) + 0x60);
}

uint8_t UnquotedForm(uint8_t standIn)
{
    return standIn < 0x60 ? static_cast<uint8_t>(standIn & 0x1F) : static_cast<uint8_t>((standIn & 0x1F) | 0x80);
}

std::string TransportParameters::Encode() const
{
    std::string out = {static_cast<char>(windowSend), static_cast<char>(windowReceive),
                       static_cast<char>(blockSize),  static_cast<char>(checkMethod),
                       static_cast<char>(quoteLevel), static_cast<char>(transportLayer)};
    for (uint8_t byte : quoteMask)
        out += static_cast<char>(byte);
    out += static_cast<char>(downloadResume);
    out += static_cast<char>(uploadResume);
    out += static_cast<char>(fileInfo);
    return out;
}

TransportParameters TransportParameters::Decode(const std::string& afterType)
{
    auto field = [&afterType](size_t index) -> uint8_t {
        return index < afterType.size() ? static_cast<uint8_t>(afterType[index]) : 0;
    };
    TransportParameters p;
    p.windowSend = field(0);
    p.windowReceive = field(1);
    p.blockSize = field(2);
    p.checkMethod = field(3);
    p.quoteLevel = field(4);
    p.transportLayer = field(5);
    for (size_t i = 0; i < 8; ++i)
        p.quoteMask[i] = field(6 + i);
    p.downloadResume = field(14);
    p.uploadResume = field(15);
    p.fileInfo = field(16);
    return p;
}

SessionParameters ClassicParameters()
{
    SessionParameters classic;
    // Until the sides agree, every control byte is quoted: a classic peer
    // expects nothing less.
    std::array<uint8_t, 8> controls = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    classic.quoting = QuoteSet::FromMask(controls);
    return classic;
}

SessionParameters Negotiate(const TransportParameters& ours, const TransportParameters& theirs)
{
    SessionParameters agreed;
    // We may send ahead as far as we offered and the peer can take.
    size_t ahead = std::min(ours.windowSend, theirs.windowReceive);
    agreed.sendWindow = std::min(ahead + 1, kMaxSendWindow);
    size_t units = std::min(ours.blockSize ? ours.blockSize : 4, theirs.blockSize ? theirs.blockSize : 4);
    agreed.blockSize = std::clamp<size_t>(units * 128, 128, kMaxBlockSize);
    agreed.check = std::min(ours.checkMethod, theirs.checkMethod) >= 1 ? CheckMethod::Crc16 : CheckMethod::Checksum;
    agreed.quoting = QuoteSet::FromMask(ours.quoteMask);
    agreed.quoting.Add(QuoteSet::FromMask(theirs.quoteMask));
    agreed.fileInfo = ours.fileInfo != 0 && theirs.fileInfo != 0;
    return agreed;
}

} // namespace ulvport::bplus
