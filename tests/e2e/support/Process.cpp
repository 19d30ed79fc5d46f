#include "tests/e2e/support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

std::vector<char*> CArgs(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    for (std::string& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// In the child: directory, environment, then the program.
[[noreturn]] void ExecChild(std::vector<std::string> argv, const ProcessOptions& options)
{
    if (!options.workingDir.empty() && ::chdir(options.workingDir.c_str()) != 0)
        ::_exit(126);
    for (const auto& [name, value] : options.environment)
        ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> args = CArgs(argv);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

int ExitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

// Waits for the child; one still writing when its time ran out is killed
// first and gives -1.
int Reap(pid_t pid, bool overTime)
{
    int status = 0;
    if (overTime)
        ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return overTime ? -1 : ExitCodeOf(status);
}

int MillisecondsLeft(Clock::time_point end)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

std::string SourceDir()
{
    const char* dir = std::getenv("ULV_SOURCE_DIR");
#ifdef ULV_SOURCE_DIR_FALLBACK
    return dir ? dir : ULV_SOURCE_DIR_FALLBACK;
#else
    return dir ? dir : ".";
#endif
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0)
        throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        ::close(in[0]);
        ::close(in[1]);
        ::close(out[0]);
        ::close(out[1]);
        ExecChild(argv, options);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::signal(SIGPIPE, SIG_IGN);
    size_t written = 0;
    if (options.input.empty()) {
        ::close(in[1]);
        in[1] = -1;
    } else {
        ::fcntl(in[1], F_SETFL, O_NONBLOCK);
    }
    ProcessResult result;
    const auto end = Clock::now() + options.deadline;
    char buffer[4096];
    bool outputOpen = true;
    while (outputOpen && Clock::now() < end) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {in[1], POLLOUT, 0}};
        ::poll(fds, in[1] >= 0 ? 2 : 1, MillisecondsLeft(end));
        if (in[1] >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP))) {
            const ssize_t n = ::write(in[1], options.input.data() + written, options.input.size() - written);
            written += n > 0 ? static_cast<size_t>(n) : 0;
            if (n < 0 || written == options.input.size()) {
                ::close(in[1]);
                in[1] = -1;
            }
        }
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n > 0)
                result.output.append(buffer, static_cast<size_t>(n));
            else
                outputOpen = false;
        }
    }
    if (in[1] >= 0)
        ::close(in[1]);
    ::close(out[0]);
    result.exitCode = Reap(pid, outputOpen);
    return result;
}

PtyProcess::PtyProcess(const std::vector<std::string>& argv, const ProcessOptions& options)
{
    m_pid = ::forkpty(&m_master, nullptr, nullptr, nullptr);
    if (m_pid < 0)
        throw std::runtime_error("forkpty");
    if (m_pid == 0)
        ExecChild(argv, options);
    // Never block on the terminal: a child that stops reading must not hang the test.
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

PtyProcess::~PtyProcess()
{
    if (m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_master >= 0)
        ::close(m_master);
}

void PtyProcess::ReadAvailable(int timeoutMs)
{
    pollfd fd{m_master, POLLIN, 0};
    if (::poll(&fd, 1, timeoutMs) <= 0)
        return;
    char buffer[4096];
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n > 0)
        m_seen.append(buffer, static_cast<size_t>(n));
}

bool PtyProcess::ReadByte(unsigned char& byte, int timeoutMs)
{
    m_byteFrom = std::max(m_byteFrom, m_searchFrom);
    if (m_byteFrom >= m_seen.size())
        ReadAvailable(timeoutMs);
    if (m_byteFrom >= m_seen.size())
        return false;
    byte = static_cast<unsigned char>(m_seen[m_byteFrom++]);
    m_searchFrom = m_byteFrom;
    return true;
}

// Writes while reading, so neither side's buffer fills and blocks the other.
void PtyProcess::Send(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        pollfd fds{m_master, POLLIN | POLLOUT, 0};
        if (::poll(&fds, 1, 10000) <= 0)
            return;
        if (fds.revents & POLLIN)
            ReadAvailable(0);
        if (fds.revents & POLLOUT) {
            const size_t chunk = std::min<size_t>(bytes.size() - done, 256);
            const ssize_t n = ::write(m_master, bytes.data() + done, chunk);
            if (n < 0 && errno != EAGAIN)
                return;
            done += n > 0 ? static_cast<size_t>(n) : 0;
        }
        if (fds.revents & (POLLERR | POLLHUP))
            return;
    }
}

// The receiver talks through pipes that we relay to and from the terminal,
// starting with what the child wrote that nobody has taken yet (the rest of
// the header that ReadByte stopped in), the way the comm object hands its
// kept bytes to a transfer.
int PtyProcess::RunOnTerminal(const std::vector<std::string>& argv, const std::string& workingDir,
                              std::chrono::seconds deadline)
{
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(toChild[0], 0);
        ::dup2(fromChild[1], 1);
        for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1], m_master})
            ::close(fd);
        ProcessOptions options;
        options.workingDir = workingDir;
        ExecChild(argv, options);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // A child that leaves while its input is being written must cost a
    // failed write, not the whole test process.
    ::signal(SIGPIPE, SIG_IGN);
    // Nor may a child busy writing its answers block us writing its input.
    ::fcntl(toChild[1], F_SETFL, O_NONBLOCK);
    std::string pending = m_seen.substr(std::max(m_byteFrom, m_searchFrom));
    m_byteFrom = m_searchFrom = m_seen.size();
    const auto end = Clock::now() + deadline;
    bool childOutputOpen = true;
    char buffer[4096];
    while (childOutputOpen && Clock::now() < end) {
        pollfd fds[3] = {{fromChild[0], POLLIN, 0}, {m_master, POLLIN, 0},
                         {toChild[1], static_cast<short>(pending.empty() ? 0 : POLLOUT), 0}};
        if (::poll(fds, 3, 100) < 0)
            break;
        if (fds[0].revents & (POLLIN | POLLHUP)) {
            const ssize_t n = ::read(fromChild[0], buffer, sizeof buffer);
            if (n <= 0)
                childOutputOpen = false;
            else
                Send(std::string(buffer, static_cast<size_t>(n)));
        }
        if (fds[1].revents & POLLIN) {
            const ssize_t n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                pending.append(buffer, static_cast<size_t>(n));
        }
        if (!pending.empty() && (fds[2].revents & POLLOUT)) {
            const ssize_t n = ::write(toChild[1], pending.data(), pending.size());
            if (n > 0)
                pending.erase(0, static_cast<size_t>(n));
        }
    }
    ::close(toChild[1]);
    ::close(fromChild[0]);
    return Reap(pid, childOutputOpen);
}

bool PtyProcess::Expect(const std::string& pattern, std::chrono::milliseconds deadline)
{
    const auto end = Clock::now() + deadline;
    for (;;) {
        const size_t at = m_seen.find(pattern, m_searchFrom);
        if (at != std::string::npos) {
            m_searchFrom = at + pattern.size();
            return true;
        }
        pollfd fd{m_master, POLLIN, 0};
        if (::poll(&fd, 1, MillisecondsLeft(end)) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EAGAIN))
            return false;
        if (n > 0)
            m_seen.append(buffer, static_cast<size_t>(n));
    }
}

bool PtyProcess::WaitExit(std::chrono::milliseconds deadline)
{
    const auto end = Clock::now() + deadline;
    while (Clock::now() < end) {
        if (::waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            m_pid = -1;
            return true;
        }
        ReadAvailable(50);  // keeps the terminal drained so the child never blocks on it
    }
    return false;
}
