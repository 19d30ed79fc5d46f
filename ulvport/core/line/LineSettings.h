#pragma once
// Speed and framing of a line in the text form "9600,n,8,1", and the
// handshaking choices of the port settings list.

#include <optional>
#include <string>

namespace ulvport {

struct LineSettings {
    int speed = 9600;
    char parity = 'n';  // n none, e even, o odd, m mark, s space
    int dataBits = 8;   // 5..8
    int stopBits = 1;   // 1 or 2
};

// List index of the handshaking choice.
enum class Handshake { None = 0, XonXoff = 1, Hardware = 2, Both = 3 };

// Parses "speed,parity,data,stop". A speed of "default" keeps current.speed;
// missing trailing fields keep their current values. nullopt for bad text.
std::optional<LineSettings> ParseLineSettings(const std::string& text, const LineSettings& current);
std::string FormatLineSettings(const LineSettings& settings);

// Characters a second the settings carry: a start bit, the data bits, a
// parity bit when there is one, the stop bits.
int CharactersPerSecond(const LineSettings& settings);

// The nearest rate a serial device accepts (56000 -> 57600, 128000 -> 115200).
int NearestStandardSpeed(int speed);

} // namespace ulvport
