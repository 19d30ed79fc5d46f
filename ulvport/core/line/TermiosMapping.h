#pragma once
// Line settings and handshaking turned into a termios record: raw bytes, no
// echo, no line editing. Kept apart from the device so the mapping of parity,
// data bits and flow control can be checked without hardware.

#include <termios.h>

#include "ulvport/core/line/LineSettings.h"

namespace ulvport {

// The speed constant of a rate (nearest standard rate first).
speed_t SpeedConstant(int speed);

void MakeRawTermios(termios& tio);
void ApplyFraming(termios& tio, const LineSettings& settings);
void ApplyHandshake(termios& tio, Handshake handshake);

} // namespace ulvport
