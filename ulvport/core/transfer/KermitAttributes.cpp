#include "ulvport/core/transfer/KermitAttributes.h"

#include <cstdio>
#include <ctime>

#include "ulvport/core/transfer/KermitPacket.h"

namespace ulvport::kermit {
namespace {

void Append(std::string& out, char tag, const std::string& value)
{
    out += tag;
    out += ToChar(static_cast<unsigned>(value.size()));
    out += value;
}

// "yyyymmdd hh:mm:ss" (the time part and the century may be left out).
int64_t ReadDate(const std::string& value)
{
    std::string text = value;
    if (text.size() >= 6 && text.size() != 8 && text[6] == ' ')
        text = "19" + text;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (std::sscanf(text.c_str(), "%4d%2d%2d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) < 3)
        return -1;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return -1;
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    return static_cast<int64_t>(timegm(&parts));
}

} // namespace

std::string WriteAttributes(const FileAttributes& attributes)
{
    std::string out;
    Append(out, '"', attributes.text ? "AMJ" : "B8");
    if (attributes.size >= 0) {
        Append(out, '!', std::to_string((attributes.size + 1023) / 1024));
        Append(out, '1', std::to_string(attributes.size));
    }
    if (attributes.modified >= 0) {
        std::time_t when = static_cast<std::time_t>(attributes.modified);
        std::tm parts{};
        gmtime_r(&when, &parts);
        char date[32];
        std::strftime(date, sizeof date, "%Y%m%d %H:%M:%S", &parts);
        Append(out, '#', date);
    }
    return out;
}

FileAttributes ReadAttributes(const std::string& field)
{
    FileAttributes attributes;
    size_t i = 0;
    while (i + 2 <= field.size()) {
        char tag = field[i];
        size_t length = UnChar(static_cast<uint8_t>(field[i + 1])) & 0x7F;
        i += 2;
        if (i + length > field.size())
            break;
        std::string value = field.substr(i, length);
        i += length;
        if (tag == '1' && !value.empty() && value.size() <= 18 &&
            value.find_first_not_of("0123456789") == std::string::npos)
            attributes.size = std::stoll(value);
        else if (tag == '#')
            attributes.modified = ReadDate(value);
        else if (tag == '"' && !value.empty())
            attributes.text = value[0] == 'A';
    }
    return attributes;
}

} // namespace ulvport::kermit
