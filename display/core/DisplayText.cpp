// Byte-level helpers for showing 8-bit page text.
#include "display/core/DisplayText.h"

namespace {

// Length of a well-formed UTF-8 sequence at `pos`, or 0.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(s[pos]);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (pos + length > s.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(s[pos + k]);
        const unsigned char lo = k == 1 ? low : 0x80;
        const unsigned char hi = k == 1 ? high : 0xBF;
        if (c < lo || c > hi) return 0;
    }
    return length;
}

// Windows-1252 0x80..0x9F; the five unassigned codes map to themselves.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t* PutCodePoint(char16_t* out, char32_t cp)
{
    if (cp < 0x10000) {
        *out++ = static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    return out;
}

} // namespace

bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t pos = 0; pos < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

TextEncoding EncodingOf(std::string_view bytes)
{
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

std::size_t CharLength(std::string_view bytes, std::size_t pos, TextEncoding encoding)
{
    if (pos >= bytes.size()) return 1;
    if (encoding == TextEncoding::Windows1252) return 1;
    const std::size_t length = Utf8SequenceLength(bytes, pos);
    return length == 0 ? 1 : length;
}

std::size_t WholeCharPrefix(std::string_view bytes, std::size_t limit, TextEncoding encoding)
{
    if (bytes.size() <= limit) return bytes.size();
    std::size_t pos = 0;
    while (pos < limit) {
        const std::size_t next = pos + CharLength(bytes, pos, encoding);
        if (next > limit) break;
        pos = next;
    }
    return pos;
}

std::size_t CharCount(DeviceText text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.bytes.size(); ++count)
        pos += CharLength(text.bytes, pos, text.encoding);
    return count;
}

std::size_t DecodeForDisplayInto(DeviceText text, char16_t* out)
{
    const std::string_view s = text.bytes;
    char16_t* const start = out;
    for (std::size_t pos = 0; pos < s.size();) {
        const auto c = static_cast<unsigned char>(s[pos]);
        if (text.encoding == TextEncoding::Windows1252) {
            *out++ = c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : static_cast<char16_t>(c);
            ++pos;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(s, pos);
        if (length == 0) {
            *out++ = u'\xFFFD';
            ++pos;
            continue;
        }
        char32_t cp = length == 1 ? c : (c & (0x7F >> length));
        for (std::size_t k = 1; k < length; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[pos + k]) & 0x3F);
        out = PutCodePoint(out, cp);  // four bytes give at most two units
        pos += length;
    }
    return static_cast<std::size_t>(out - start);
}

std::u16string DecodeForDisplay(DeviceText text)
{
    std::u16string out(text.bytes.size(), u'\0');
    out.resize(DecodeForDisplayInto(text, out.data()));
    return out;
}
