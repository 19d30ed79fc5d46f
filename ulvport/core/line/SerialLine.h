#pragma once
// A serial device (or any terminal device) driven through termios.

#include <memory>
#include <string>

#include "ulvport/core/line/ByteLine.h"

namespace ulvport {

class SerialLine : public ByteLine {
public:
    // nullptr when the device cannot be opened or is not a terminal device.
    static std::unique_ptr<SerialLine> Open(const std::string& devicePath);
    ~SerialLine() override;

    int PollFd() const override { return m_fd; }
    long Read(uint8_t* buffer, size_t max) override;
    long Write(const uint8_t* data, size_t count) override;
    bool Configure(const LineSettings& settings) override;
    bool SetHandshake(Handshake handshake) override;
    bool SetBreak(bool on) override;
    void DiscardQueues() override;
    size_t QueuedOutput() const override;
    // The modem's carrier line; a device without modem lines (a pseudo-terminal)
    // counts as connected while it is open.
    bool CarrierDetected() override;

private:
    explicit SerialLine(int fd) : m_fd(fd) {}
    int m_fd;
};

// Shared by the descriptor-based lines.
long ReadNonBlocking(int fd, uint8_t* buffer, size_t max);
long WriteNonBlocking(int fd, const uint8_t* data, size_t count);

} // namespace ulvport
