#include "ulvport/core/transfer/BPlusFileInfo.h"

#include <cstdio>
#include <ctime>

namespace ulvport::bplus {

namespace {

// "yyyymmdd seconds-of-day", in UTC; "0 0" when unknown.
std::string DateFields(int64_t seconds)
{
    if (seconds <= 0)
        return "0 0 ";
    std::time_t when = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02d%02d %d ", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
                  parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec);
    return text;
}

int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    const unsigned dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<int64_t>(dayOfEra) - 719468;
}

class FieldCursor {
public:
    FieldCursor(const std::string& text, size_t at) : m_text(text), m_at(at) {}
    // The next decimal field; nullopt when there is none or it is too long.
    std::optional<int64_t> Number()
    {
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
        size_t start = m_at;
        int64_t value = 0;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') {
            if (m_at - start >= 18)
                return std::nullopt;
            value = value * 10 + (m_text[m_at] - '0');
            ++m_at;
        }
        if (m_at == start)
            return std::nullopt;
        if (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
        return value;
    }
    size_t Position() const { return m_at; }

private:
    const std::string& m_text;
    size_t m_at;
};

} // namespace

std::string EncodeFileInfo(const FileInfo& info)
{
    std::string packet = "TIB";
    packet += '\0';  // not compressed
    packet += std::to_string(info.length < 0 ? 0 : info.length) + " 0 ";
    packet += DateFields(info.modified) + DateFields(info.modified);
    std::string name = info.name.substr(0, 255);
    packet += static_cast<char>(name.size());
    packet += name;
    return packet;
}

std::optional<FileInfo> DecodeFileInfo(const std::string& packet)
{
    if (packet.size() < 5 || packet.compare(0, 2, "TI") != 0)
        return std::nullopt;
    FieldCursor fields(packet, 4);
    FileInfo info;
    std::optional<int64_t> length = fields.Number();
    if (!length)
        return std::nullopt;
    info.length = *length;
    std::optional<int64_t> zone = fields.Number();
    std::optional<int64_t> createdDate = fields.Number();
    std::optional<int64_t> createdTime = fields.Number();
    std::optional<int64_t> modifiedDate = fields.Number();
    std::optional<int64_t> modifiedTime = fields.Number();
    if (zone && modifiedDate && modifiedTime && createdDate && createdTime) {
        int64_t date = *modifiedDate ? *modifiedDate : *createdDate;
        int64_t time = *modifiedDate ? *modifiedTime : *createdTime;
        unsigned month = static_cast<unsigned>(date / 100 % 100), day = static_cast<unsigned>(date % 100);
        if (date > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31 && time < 86400)
            info.modified = DaysFromCivil(date / 10000, month, day) * 86400 + time;
        size_t at = fields.Position();
        if (at < packet.size()) {
            size_t nameLength = static_cast<uint8_t>(packet[at]);
            info.name = packet.substr(at + 1, nameLength);
        }
    }
    return info;
}

} // namespace ulvport::bplus
