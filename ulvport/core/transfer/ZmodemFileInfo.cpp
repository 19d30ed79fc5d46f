/*
 * Converts between FileInfo and the bytes of a ZFILE subpacket. Parsing reads the fields strictly
 * in order and stops at the first one it cannot read, so that field and those after it keep their
 * defaults. Formatting writes the same order and number bases.
 */
#include "ulvport/core/transfer/ZmodemFileInfo.h"

#include <sstream>

namespace ulvport::zmodem {
namespace {

// Reads a number of the given base from text at pos; false when none is there.
bool ReadNumber(const std::string& text, size_t& pos, int base, int64_t& value)
{
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    size_t start = pos;
    int64_t result = 0;
    while (pos < text.size()) {
        char c = text[pos];
        int digit = (c >= '0' && c <= '9') ? c - '0' : -1;
        if (digit < 0 || digit >= base)
            break;
        // Checked before the multiplication, so the next step cannot overflow int64_t; a number
        // that is too large counts as missing.
        if (result > (INT64_MAX - digit) / base)
            return false;
        result = result * base + digit;
        ++pos;
    }
    if (pos == start)
        return false;
    value = result;
    return true;
}

} // namespace

FileInfo ParseFileInfo(const std::vector<uint8_t>& data)
{
    FileInfo info;
    size_t nul = 0;
    while (nul < data.size() && data[nul] != 0)
        ++nul;
    info.name.assign(data.begin(), data.begin() + static_cast<long>(nul));
    std::string rest;
    // Without a NUL, nul equals data.size(), so this loop does not run and only the name is set.
    for (size_t i = nul + 1; i < data.size() && data[i] != 0; ++i)
        rest += static_cast<char>(data[i]);
    size_t pos = 0;
    int64_t value = 0;
    if (!ReadNumber(rest, pos, 10, value))
        return info;
    info.size = value;
    if (!ReadNumber(rest, pos, 8, value))
        return info;
    info.modified = value;
    if (!ReadNumber(rest, pos, 8, value))
        return info;
    // The field is octal: "644" gives 6*64 + 4*8 + 4 = 420.
    info.mode = static_cast<unsigned>(value & 0xFFFFF);
    if (!ReadNumber(rest, pos, 8, value))  // serial number
        return info;
    if (!ReadNumber(rest, pos, 10, value))
        return info;
    info.filesLeft = static_cast<int>(value & 0xFFFFFF);
    if (ReadNumber(rest, pos, 10, value))
        info.bytesLeft = value;
    return info;
}

std::vector<uint8_t> FormatFileInfo(const FileInfo& info)
{
    std::ostringstream fields;
    // An unknown size of -1 goes out as 0, since ReadNumber finds no digit at a minus sign and the
    // later fields would be lost.
    fields << (info.size < 0 ? 0 : info.size) << ' ' << std::oct << info.modified << ' ' << info.mode
           << " 0" << std::dec << ' ' << info.filesLeft << ' ' << info.bytesLeft;
    std::vector<uint8_t> data(info.name.begin(), info.name.end());
    data.push_back(0);
    std::string text = fields.str();
    data.insert(data.end(), text.begin(), text.end());
    data.push_back(0);
    return data;
}

} // namespace ulvport::zmodem
