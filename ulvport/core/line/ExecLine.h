#pragma once
// A program run on a pseudo-terminal ("exec:ssh me@host"): the terminal of the
// program is the line. The carrier is up while the program runs.

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

#include "ulvport/core/line/ByteLine.h"

namespace ulvport {

class ExecLine : public ByteLine {
public:
    // nullptr when the command line is malformed or the program cannot start.
    static std::unique_ptr<ExecLine> Start(const std::string& commandLine);
    static std::unique_ptr<ExecLine> Start(const std::vector<std::string>& arguments);
    ~ExecLine() override;

    int PollFd() const override { return m_fd; }
    long Read(uint8_t* buffer, size_t max) override;
    long Write(const uint8_t* data, size_t count) override;
    void DiscardQueues() override;
    bool CarrierDetected() override;
    // The pseudo-terminal's size: the program gets SIGWINCH (ssh passes it on).
    bool TellsWindowSize() const override { return true; }
    bool SetWindowSize(int rows, int cols) override;
    pid_t ChildPid() const { return m_child; }

private:
    ExecLine(int fd, pid_t child) : m_fd(fd), m_child(child) {}
    void Reap(int options);
    int m_fd;
    pid_t m_child;
    bool m_childExited = false;
};

} // namespace ulvport
