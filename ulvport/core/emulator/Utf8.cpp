/*
 * Encodes single characters as UTF-8 and filters host text down to whole characters. Append()
 * copies runs of ASCII straight through and gives other bytes to Byte(), which gathers a character
 * in m_pending and writes it out once m_length reaches m_need. A character may be split over
 * several calls.
 */
#include "ulvport/core/emulator/Utf8.h"

namespace ulvport {

void AppendUtf8(std::string& out, char32_t ch)
{
    // Surrogates and values past U+10FFFF have no UTF-8 form; U+FFFD stands in for them.
    if (ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF))
        ch = 0xFFFD;
    if (ch < 0x80) {
        out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else if (ch < 0x10000) {
        // U+20AC, for example, splits into 2, 2 and 0x2C and becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
}

namespace {

// Number of continuation bytes a lead byte announces, or -1 when it cannot lead.
int ContinuationCount(unsigned char lead)
{
    if (lead < 0x80) return 0;
    if ((lead >> 5) == 0x06) return 1;
    if ((lead >> 4) == 0x0E) return 2;
    if ((lead >> 3) == 0x1E) return 3;
    return -1;
}

}  // namespace

void Utf8Sanitizer::Append(std::string_view text, std::string& out)
{
    size_t i = 0;
    while (i < text.size()) {
        // Only with nothing pending: otherwise an ASCII byte has to go through Byte(), which drops
        // the unfinished character.
        if (m_length == 0) {
            // Fast path: a run of ASCII.
            size_t end = i;
            while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
                ++end;
            out.append(text.substr(i, end - i));
            i = end;
            if (i == text.size())
                break;
        }
        Byte(static_cast<unsigned char>(text[i]), out);
        ++i;
    }
}

void Utf8Sanitizer::Byte(unsigned char byte, std::string& out)
{
    if (byte < 0x80) {
        Break();  // a control or character breaks into the unfinished one
        out.push_back(static_cast<char>(byte));
        return;
    }
    if ((byte & 0xC0) != 0x80) {  // a lead byte starts afresh
        Break();
        // Lead bytes C0, C1 and F5 up can start no valid character: m_need stays 0 and the
        // continuation bytes after them are dropped as strays.
        m_need = (byte >= 0xC2 && byte <= 0xDF) ? 2 : (byte >= 0xE0 && byte <= 0xEF) ? 3
               : (byte >= 0xF0 && byte <= 0xF4) ? 4 : 0;
        if (m_need != 0)
            m_pending[m_length++] = static_cast<char>(byte);
        return;
    }
    if (m_length == 0)
        return;  // a stray continuation byte
    const auto lead = static_cast<unsigned char>(m_pending[0]);
    if (m_length == 1) {
        // Second bytes that make overlong forms, surrogates or code points past U+10FFFF.
        const bool bad = (lead == 0xE0 && byte < 0xA0) || (lead == 0xED && byte > 0x9F) ||
                         (lead == 0xF0 && byte < 0x90) || (lead == 0xF4 && byte > 0x8F) ||
                         (lead == 0xC2 && byte < 0xA0);  // C1 controls
        // C2 85, the control U+0085, is dropped here, while C2 A0 passes. Any bytes left of a bad
        // character then find nothing pending and are dropped too.
        if (bad) {
            Break();
            return;
        }
    }
    m_pending[m_length++] = static_cast<char>(byte);
    if (m_length == m_need) {
        out.append(m_pending, m_length);
        Break();
    }
}

}  // namespace ulvport
