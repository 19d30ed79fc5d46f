#include "ulvport/core/line/ExecLine.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "ulvport/core/line/CommandSplit.h"
#include "ulvport/core/line/SerialLine.h"

namespace ulvport {

std::unique_ptr<ExecLine> ExecLine::Start(const std::string& commandLine)
{
    std::optional<std::vector<std::string>> arguments = SplitCommandLine(commandLine);
    if (!arguments)
        return nullptr;
    return Start(*arguments);
}

std::unique_ptr<ExecLine> ExecLine::Start(const std::vector<std::string>& arguments)
{
    if (arguments.empty())
        return nullptr;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The child reports a failed exec through this pipe; a successful exec
    // closes it (close-on-exec), so the parent reads end of file.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        return nullptr;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    int master = -1;
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return nullptr;
    }
    if (child == 0) {
        ::close(report[0]);
        setenv("TERM", "vt100", 1);
        execvp(argv[0], argv.data());
        int error = errno;
        ssize_t ignored = ::write(report[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    ::close(report[1]);
    int error = 0;
    ssize_t got;
    do
        got = ::read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got > 0) {
        ::close(master);
        waitpid(child, nullptr, 0);
        return nullptr;
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    fcntl(master, F_SETFD, FD_CLOEXEC);
    return std::unique_ptr<ExecLine>(new ExecLine(master, child));
}

ExecLine::~ExecLine()
{
    ::close(m_fd);
    if (!m_childExited) {
        ::kill(m_child, SIGHUP);
        for (int i = 0; i < 50 && !m_childExited; ++i) {
            Reap(WNOHANG);
            if (!m_childExited)
                usleep(10000);
        }
        if (!m_childExited) {
            ::kill(m_child, SIGKILL);
            Reap(0);
        }
    }
}

void ExecLine::Reap(int options)
{
    int status = 0;
    pid_t done = waitpid(m_child, &status, options);
    if (done == m_child || (done < 0 && errno == ECHILD))
        m_childExited = true;
}

long ExecLine::Read(uint8_t* buffer, size_t max)
{
    // EIO from the master means every slave side is closed: the program is gone.
    return ReadNonBlocking(m_fd, buffer, max);
}

long ExecLine::Write(const uint8_t* data, size_t count)
{
    return WriteNonBlocking(m_fd, data, count);
}

void ExecLine::DiscardQueues()
{
    tcflush(m_fd, TCIOFLUSH);
}

bool ExecLine::CarrierDetected()
{
    if (!m_childExited)
        Reap(WNOHANG);
    return !m_childExited;
}

} // namespace ulvport

namespace ulvport {

bool ExecLine::SetWindowSize(int rows, int cols)
{
    if (rows <= 0 || cols <= 0 || rows > 0xffff || cols > 0xffff)
        return false;
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    return ::ioctl(m_fd, TIOCSWINSZ, &size) == 0;
}

} // namespace ulvport
