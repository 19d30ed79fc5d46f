#pragma once
// A byte line: whatever carries the user's session (a serial device, a TCP
// stream, a program on a pseudo-terminal). Non-blocking; the owner polls the
// descriptor and calls Read/Write when it is ready.

#include <cstddef>
#include <cstdint>

#include "ulvport/core/line/LineSettings.h"

namespace ulvport {

class ByteLine {
public:
    virtual ~ByteLine() = default;

    // Descriptor to watch for readability and writability.
    virtual int PollFd() const = 0;
    // Bytes read (> 0), 0 when nothing is waiting, -1 when the line is gone.
    virtual long Read(uint8_t* buffer, size_t max) = 0;
    // Bytes taken (may be fewer than offered, 0 when the line is full), -1 when gone.
    virtual long Write(const uint8_t* data, size_t count) = 0;

    // False when the line cannot carry these settings.
    virtual bool Configure(const LineSettings& settings) { return true; }
    virtual bool SetHandshake(Handshake handshake) { return true; }
    virtual bool SetBreak(bool on) { return false; }
    // Throws away what waits in the line's own buffers, both ways.
    virtual void DiscardQueues() {}
    // Bytes written that the device still holds (0 where it cannot say).
    virtual size_t QueuedOutput() const { return 0; }
    virtual bool CarrierDetected() = 0;
    // Whether the far side can be told the terminal's size (a program on a
    // pseudo-terminal is; a modem or a socket carries bytes only).
    virtual bool TellsWindowSize() const { return false; }
    // Tells the far side the terminal now has this many rows and columns;
    // false where the line cannot.
    virtual bool SetWindowSize(int rows, int cols) { return false; }
};

} // namespace ulvport
