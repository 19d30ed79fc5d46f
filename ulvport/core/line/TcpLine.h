#pragma once
// A raw TCP byte stream ("tcp:host:port"): a modem emulator, a BBS, a test peer.

#include <memory>
#include <string>

#include "ulvport/core/line/ByteLine.h"

namespace ulvport {

class TcpLine : public ByteLine {
public:
    // nullptr when the name does not resolve or the connection is refused or
    // not made within timeoutMs.
    static std::unique_ptr<TcpLine> Connect(const std::string& host, const std::string& port,
                                            int timeoutMs = 5000);
    ~TcpLine() override;

    int PollFd() const override { return m_fd; }
    long Read(uint8_t* buffer, size_t max) override;
    long Write(const uint8_t* data, size_t count) override;
    bool CarrierDetected() override { return m_connected; }
    // Bytes not yet acknowledged by the other end.
    size_t QueuedOutput() const override;

private:
    explicit TcpLine(int fd) : m_fd(fd) {}
    int m_fd;
    bool m_connected = true;
};

} // namespace ulvport
