#include "ulvport/core/transfer/KermitCoding.h"

#include "ulvport/core/transfer/KermitPacket.h"

namespace ulvport::kermit {
namespace {

bool IsControl(unsigned value)
{
    unsigned low = value & 0x7F;
    return low < 0x20 || low == 0x7F;
}

// The characters for one byte, without any repeat count.
void AppendByte(const Prefixing& p, uint8_t byte, std::string& out)
{
    if (p.qbin && (byte & 0x80)) {
        out += p.qbin;
        byte &= 0x7F;
    }
    uint8_t low = byte & 0x7F;
    if (IsControl(byte) && p.prefixed[byte]) {
        out += p.qctl;
        out += static_cast<char>(Ctl(byte));
    } else if (low == static_cast<uint8_t>(p.qctl) || (p.qbin && low == static_cast<uint8_t>(p.qbin)) ||
               (p.rept && low == static_cast<uint8_t>(p.rept))) {
        out += p.qctl;
        out += static_cast<char>(byte);
    } else {
        out += static_cast<char>(byte);
    }
}

} // namespace

std::array<bool, 256> Prefixing::AllControls()
{
    std::array<bool, 256> table{};
    for (unsigned value = 0; value < 256; ++value)
        table[value] = IsControl(value);
    return table;
}

std::array<bool, 256> Prefixing::LineUnsafeOnly(bool flowControl)
{
    std::array<bool, 256> table{};
    for (uint8_t low : {0x00, 0x01, 0x0D})
        table[low] = true;
    if (flowControl)
        for (uint8_t flow : {0x11, 0x13}) {
            table[flow] = true;
            table[flow | 0x80] = true;
        }
    return table;
}

size_t EncodeData(const Prefixing& p, const uint8_t* data, size_t count, size_t room, std::string& field)
{
    size_t used = 0;
    std::string unit;
    while (used < count) {
        size_t run = 1;
        if (p.rept)
            while (used + run < count && run < 94 && data[used + run] == data[used])
                ++run;
        unit.clear();
        AppendByte(p, data[used], unit);
        std::string piece;
        // A count pays off from three bytes on, or two of a prefixed byte.
        if (run >= 3 || (run == 2 && unit.size() > 1)) {
            piece += p.rept;
            piece += ToChar(static_cast<unsigned>(run));
            piece += unit;
        } else {
            run = 1;
            piece = unit;
        }
        if (field.size() + piece.size() > room)
            break;
        field += piece;
        used += run;
    }
    return used;
}

std::string EncodeText(const Prefixing& prefixing, const std::string& text)
{
    Prefixing plain = prefixing;
    plain.rept = 0;
    std::string field;
    for (char c : text)
        AppendByte(plain, static_cast<uint8_t>(c), field);
    return field;
}

bool DecodeData(const Prefixing& p, const std::string& field, std::string& out)
{
    size_t i = 0;
    auto next = [&](uint8_t& c) {
        if (i >= field.size())
            return false;
        c = static_cast<uint8_t>(field[i++]);
        return true;
    };
    while (i < field.size()) {
        uint8_t c = static_cast<uint8_t>(field[i++]);
        size_t count = 1;
        if (p.rept && c == static_cast<uint8_t>(p.rept)) {
            uint8_t n;
            if (!next(n) || !next(c))
                return false;
            count = UnChar(n) & 0x7F;
        }
        uint8_t high = 0;
        if (p.qbin && c == static_cast<uint8_t>(p.qbin)) {
            high = 0x80;
            if (!next(c))
                return false;
        }
        if (c == static_cast<uint8_t>(p.qctl)) {
            if (!next(c))
                return false;
            uint8_t low = c & 0x7F;
            if (low >= 0x3F && low <= 0x5F)
                c = Ctl(c);
        }
        out.append(count, static_cast<char>(c | high));
    }
    return true;
}

} // namespace ulvport::kermit
