#include "ulvport/core/line/PortsFile.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ulvport {
namespace {

constexpr size_t kMaxLineLength = 1024;

bool AllDigits(const std::string& text)
{
    return !text.empty() && text.size() <= 5 && text.find_first_not_of("0123456789") == std::string::npos;
}

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// "comN rest": the port number and the rest, or nullopt.
std::optional<std::pair<int, std::string>> SplitEntry(const std::string& line)
{
    std::string text = Trimmed(line);
    if (text.size() < 4 || text.size() > kMaxLineLength)
        return std::nullopt;
    std::string prefix = text.substr(0, 3);
    for (char& c : prefix)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (prefix != "com")
        return std::nullopt;
    size_t blank = text.find_first_of(" \t", 3);
    if (blank == std::string::npos)
        return std::nullopt;
    std::string number = text.substr(3, blank - 3);
    if (!AllDigits(number) || number.size() > 3)
        return std::nullopt;
    int port = std::atoi(number.c_str());
    if (port < 1)
        return std::nullopt;
    return std::make_pair(port, Trimmed(text.substr(blank)));
}

} // namespace

std::optional<LineSpec> ParseLineSpec(const std::string& text)
{
    LineSpec spec;
    if (text.rfind("tcp:", 0) == 0) {
        std::string rest = text.substr(4);
        size_t colon = rest.rfind(':');
        if (colon == std::string::npos || colon == 0)
            return std::nullopt;
        spec.kind = LineSpec::Kind::Tcp;
        spec.host = rest.substr(0, colon);
        spec.port = rest.substr(colon + 1);
        int number = AllDigits(spec.port) ? std::atoi(spec.port.c_str()) : 0;
        if (number < 1 || number > 65535 || spec.host.find_first_of(" \t") != std::string::npos)
            return std::nullopt;
        if (spec.host.size() > 2 && spec.host.front() == '[' && spec.host.back() == ']')
            spec.host = spec.host.substr(1, spec.host.size() - 2);
        return spec;
    }
    if (text.rfind("exec:", 0) == 0) {
        spec.kind = LineSpec::Kind::Exec;
        spec.command = Trimmed(text.substr(5));
        if (spec.command.empty())
            return std::nullopt;
        return spec;
    }
    if (!text.empty() && text.front() == '/' && text.find_first_of(" \t") == std::string::npos) {
        spec.kind = LineSpec::Kind::Device;
        spec.path = text;
        return spec;
    }
    return std::nullopt;
}

LineSpec LineSpecForPortFromText(const std::string& portsText, int portNumber)
{
    LineSpec spec;
    spec.path = "/dev/ttyS" + std::to_string(portNumber > 0 ? portNumber - 1 : 0);
    std::istringstream lines(portsText);
    std::string line;
    while (std::getline(lines, line)) {
        std::optional<std::pair<int, std::string>> entry = SplitEntry(line);
        if (!entry || entry->first != portNumber)
            continue;
        if (std::optional<LineSpec> parsed = ParseLineSpec(entry->second))
            spec = *parsed;
    }
    return spec;
}

LineSpec LineSpecForPort(const std::string& portsFilePath, int portNumber)
{
    std::ifstream file(portsFilePath, std::ios::binary);
    std::string text;
    if (file) {
        std::ostringstream content;
        content << file.rdbuf();
        text = content.str().substr(0, 64 * 1024);
    }
    return LineSpecForPortFromText(text, portNumber);
}

} // namespace ulvport
