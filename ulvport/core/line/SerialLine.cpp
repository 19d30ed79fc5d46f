#include "ulvport/core/line/SerialLine.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "ulvport/core/line/TermiosMapping.h"

namespace ulvport {

long ReadNonBlocking(int fd, uint8_t* buffer, size_t max)
{
    for (;;) {
        ssize_t n = ::read(fd, buffer, max);
        if (n > 0)
            return n;
        if (n == 0)
            return -1;
        if (errno == EINTR)
            continue;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    }
}

long WriteNonBlocking(int fd, const uint8_t* data, size_t count)
{
    for (;;) {
        ssize_t n = ::write(fd, data, count);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        return (errno == EAGAIN || errno == EWOULDBLOCK) ? 0 : -1;
    }
}

std::unique_ptr<SerialLine> SerialLine::Open(const std::string& devicePath)
{
    int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    termios tio{};
    if (!isatty(fd) || tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        return nullptr;
    }
    MakeRawTermios(tio);
    tcsetattr(fd, TCSANOW, &tio);
    return std::unique_ptr<SerialLine>(new SerialLine(fd));
}

SerialLine::~SerialLine()
{
    ::close(m_fd);
}

long SerialLine::Read(uint8_t* buffer, size_t max)
{
    return ReadNonBlocking(m_fd, buffer, max);
}

long SerialLine::Write(const uint8_t* data, size_t count)
{
    return WriteNonBlocking(m_fd, data, count);
}

bool SerialLine::Configure(const LineSettings& settings)
{
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0)
        return false;
    ApplyFraming(tio, settings);
    return tcsetattr(m_fd, TCSANOW, &tio) == 0;
}

bool SerialLine::SetHandshake(Handshake handshake)
{
    termios tio{};
    if (tcgetattr(m_fd, &tio) != 0)
        return false;
    ApplyHandshake(tio, handshake);
    return tcsetattr(m_fd, TCSANOW, &tio) == 0;
}

bool SerialLine::SetBreak(bool on)
{
    return ioctl(m_fd, on ? TIOCSBRK : TIOCCBRK) == 0;
}

size_t SerialLine::QueuedOutput() const
{
    int queued = 0;
    return ioctl(m_fd, TIOCOUTQ, &queued) == 0 && queued > 0 ? static_cast<size_t>(queued) : 0;
}

void SerialLine::DiscardQueues()
{
    tcflush(m_fd, TCIOFLUSH);
}

bool SerialLine::CarrierDetected()
{
    int status = 0;
    if (ioctl(m_fd, TIOCMGET, &status) != 0)
        return true;
    return (status & TIOCM_CAR) != 0;
}

} // namespace ulvport
