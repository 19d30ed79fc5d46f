#include "ulvport/core/line/TcpLine.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "ulvport/core/line/SerialLine.h"

namespace ulvport {
namespace {

// Non-blocking connect bounded by a timeout, so a silent host cannot hang the caller.
int ConnectOne(const addrinfo* address, int timeoutMs)
{
    int fd = ::socket(address->ai_family, address->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                      address->ai_protocol);
    if (fd < 0)
        return -1;
    if (::connect(fd, address->ai_addr, address->ai_addrlen) == 0)
        return fd;
    if (errno == EINPROGRESS) {
        pollfd waiter{fd, POLLOUT, 0};
        if (::poll(&waiter, 1, timeoutMs) == 1) {
            int error = 0;
            socklen_t size = sizeof error;
            if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
                return fd;
        }
    }
    ::close(fd);
    return -1;
}

} // namespace

std::unique_ptr<TcpLine> TcpLine::Connect(const std::string& host, const std::string& port,
                                          int timeoutMs)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
        return nullptr;
    int fd = -1;
    for (addrinfo* address = found; address && fd < 0; address = address->ai_next)
        fd = ConnectOne(address, timeoutMs);
    freeaddrinfo(found);
    if (fd < 0)
        return nullptr;
    int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return std::unique_ptr<TcpLine>(new TcpLine(fd));
}

TcpLine::~TcpLine()
{
    ::close(m_fd);
}

long TcpLine::Read(uint8_t* buffer, size_t max)
{
    long n = ReadNonBlocking(m_fd, buffer, max);
    if (n < 0)
        m_connected = false;
    return n;
}

size_t TcpLine::QueuedOutput() const
{
    int queued = 0;
    return ioctl(m_fd, SIOCOUTQ, &queued) == 0 && queued > 0 ? static_cast<size_t>(queued) : 0;
}

long TcpLine::Write(const uint8_t* data, size_t count)
{
    long n = ::send(m_fd, data, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n >= 0)
        return n;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
        return 0;
    m_connected = false;
    return -1;
}

} // namespace ulvport
