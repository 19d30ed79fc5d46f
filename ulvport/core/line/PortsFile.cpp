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

std::optional<LineAddress> ParseLineAddress(const std::string& text)
{
    LineAddress address;
    if (text.rfind("tcp:", 0) == 0) {
        std::string rest = text.substr(4);
        size_t colon = rest.rfind(':');
        if (colon == std::string::npos || colon == 0)
            return std::nullopt;
        address.kind = LineAddress::Kind::Tcp;
        address.host = rest.substr(0, colon);
        address.port = rest.substr(colon + 1);
        int number = AllDigits(address.port) ? std::atoi(address.port.c_str()) : 0;
        if (number < 1 || number > 65535 || address.host.find_first_of(" \t") != std::string::npos)
            return std::nullopt;
        if (address.host.size() > 2 && address.host.front() == '[' && address.host.back() == ']')
            address.host = address.host.substr(1, address.host.size() - 2);
        return address;
    }
    if (text.rfind("exec:", 0) == 0) {
        address.kind = LineAddress::Kind::Exec;
        address.command = Trimmed(text.substr(5));
        if (address.command.empty())
            return std::nullopt;
        return address;
    }
    if (!text.empty() && text.front() == '/' && text.find_first_of(" \t") == std::string::npos) {
        address.kind = LineAddress::Kind::Device;
        address.path = text;
        return address;
    }
    return std::nullopt;
}

LineAddress LineAddressForPortFromText(const std::string& portsText, int portNumber)
{
    LineAddress address;
    address.path = "/dev/ttyS" + std::to_string(portNumber > 0 ? portNumber - 1 : 0);
    std::istringstream lines(portsText);
    std::string line;
    while (std::getline(lines, line)) {
        std::optional<std::pair<int, std::string>> entry = SplitEntry(line);
        if (!entry || entry->first != portNumber)
            continue;
        if (std::optional<LineAddress> parsed = ParseLineAddress(entry->second))
            address = *parsed;
    }
    return address;
}

LineAddress LineAddressForPort(const std::string& portsFilePath, int portNumber)
{
    std::ifstream file(portsFilePath, std::ios::binary);
    std::string text;
    if (file) {
        std::ostringstream content;
        content << file.rdbuf();
        text = content.str().substr(0, 64 * 1024);
    }
    return LineAddressForPortFromText(text, portNumber);
}

} // namespace ulvport
