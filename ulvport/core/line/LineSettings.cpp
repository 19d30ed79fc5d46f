#include "ulvport/core/line/LineSettings.h"

#include <array>
#include <cstdlib>
#include <vector>

namespace ulvport {
namespace {

constexpr std::array<int, 18> kStandardSpeeds = {50,   75,    110,   134,   150,   200,
                                                 300,  600,   1200,  1800,  2400,  4800,
                                                 9600, 19200, 38400, 57600, 115200, 230400};

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::vector<std::string> SplitCommas(const std::string& text)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        fields.push_back(Trimmed(text.substr(start, comma - start)));
        if (comma == std::string::npos)
            return fields;
        start = comma + 1;
    }
}

std::optional<int> SmallNumber(const std::string& text)
{
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::atoi(text.c_str());
}

} // namespace

int CharactersPerSecond(const LineSettings& settings)
{
    int bits = 1 + settings.dataBits + (settings.parity == 'n' ? 0 : 1) + settings.stopBits;
    return settings.speed > 0 ? settings.speed / bits : 0;
}

int NearestStandardSpeed(int speed)
{
    int best = kStandardSpeeds.front();
    for (int candidate : kStandardSpeeds)
        if (std::abs(candidate - speed) < std::abs(best - speed))
            best = candidate;
    return best;
}

std::optional<LineSettings> ParseLineSettings(const std::string& text, const LineSettings& current)
{
    std::vector<std::string> fields = SplitCommas(text);
    if (fields.size() > 4)
        return std::nullopt;
    LineSettings result = current;
    std::string speed = fields[0];
    for (char& c : speed)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (speed != "default") {
        std::optional<int> value = SmallNumber(speed);
        if (!value || *value <= 0)
            return std::nullopt;
        result.speed = *value;
    }
    if (fields.size() > 1) {
        if (fields[1].size() != 1)
            return std::nullopt;
        char parity = static_cast<char>(std::tolower(static_cast<unsigned char>(fields[1][0])));
        if (std::string("neoms").find(parity) == std::string::npos)
            return std::nullopt;
        result.parity = parity;
    }
    if (fields.size() > 2) {
        std::optional<int> bits = SmallNumber(fields[2]);
        if (!bits || *bits < 5 || *bits > 8)
            return std::nullopt;
        result.dataBits = *bits;
    }
    if (fields.size() > 3) {
        std::optional<int> stop = SmallNumber(fields[3]);
        if (!stop || (*stop != 1 && *stop != 2))
            return std::nullopt;
        result.stopBits = *stop;
    }
    return result;
}

std::string FormatLineSettings(const LineSettings& settings)
{
    return std::to_string(settings.speed) + "," + std::string(1, settings.parity) + "," +
           std::to_string(settings.dataBits) + "," + std::to_string(settings.stopBits);
}

} // namespace ulvport
