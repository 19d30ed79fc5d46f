// Keyboard events of the comm window -> the emulator's keys and characters.
#pragma once

class QKeyEvent;

namespace ulvport {

class TerminalEmulator;

// Hands the key to the emulator; false when the key means nothing to a terminal.
bool PassKeyToEmulator(const QKeyEvent& event, TerminalEmulator& emulator);

}  // namespace ulvport
