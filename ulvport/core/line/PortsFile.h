#pragma once
// The ports file maps COM port numbers to lines, one "comN <line>" a line:
//   com2 /dev/ttyUSB0          a serial device
//   com3 tcp:127.0.0.1:2323    a raw TCP stream
//   com4 exec:ssh me@host      a program on a pseudo-terminal
// A port without a (valid) entry is /dev/ttyS<N-1>. Malformed lines are ignored.

#include <optional>
#include <string>

namespace ulvport {

struct LineAddress {
    enum class Kind { Device, Tcp, Exec };
    Kind kind = Kind::Device;
    std::string path;     // Device
    std::string host;     // Tcp
    std::string port;     // Tcp, decimal 1..65535
    std::string command;  // Exec
};

// nullopt when the text is not a line description of one of the three kinds.
std::optional<LineAddress> ParseLineAddress(const std::string& text);

// The line of COM<portNumber> according to the ports file at portsFilePath
// (a missing file means every port has its default).
LineAddress LineAddressForPort(const std::string& portsFilePath, int portNumber);

// The same, from the file's text.
LineAddress LineAddressForPortFromText(const std::string& portsText, int portNumber);

} // namespace ulvport
