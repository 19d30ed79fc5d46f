#pragma once
// A serial line between two programs for the transfer benches: each end on a
// pseudo-terminal of its own, one relay thread carrying the bytes between the
// two master ends. At rate 0 it moves bytes as they come; at a rate it models
// a serial line of that many bytes per second in both directions: each byte
// leaves no sooner than its time slot, an idle line banks no time, and the
// relay sleeps until the next slot instead of spinning. Either end can be a
// program (lrzsz, C-Kermit) or one of our engines on the slave descriptor.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ulvport/core/line/ByteLine.h"

namespace ulvbench {

namespace fs = std::filesystem;

inline double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// A pseudo-terminal in raw mode, as a line is.
struct Pty {
    int master = -1, slave = -1;
    Pty()
    {
        termios raw{};
        cfmakeraw(&raw);
        if (openpty(&master, &slave, nullptr, &raw, nullptr) != 0) std::perror("openpty");
        // Programs get only the end they are given.
        for (int fd : {master, slave}) fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    ~Pty()
    {
        if (master >= 0) close(master);
        CloseSlave();
    }
    // Once the program on the slave end has it, as the comm object does: the
    // master then reads end of file when the program leaves.
    void CloseSlave()
    {
        if (slave >= 0) close(slave);
        slave = -1;
    }
};

// Starts a program with the pty slave fd as its controlling terminal and
// its standard input, output and error, as a login on the account has it.
inline pid_t SpawnOn(int fd, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        ioctl(fd, TIOCSCTTY, 0);
        dup2(fd, 0);
        dup2(fd, 1);
        dup2(fd, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// A line on an open descriptor that this process does not own.
class FdLine : public ulvport::ByteLine {
public:
    explicit FdLine(int fd) : m_fd(fd) {}
    int PollFd() const override { return m_fd; }
    long Read(uint8_t* buffer, size_t max) override
    {
        long n = read(m_fd, buffer, max);
        return n < 0 && (errno == EAGAIN || errno == EINTR) ? 0 : (n <= 0 ? -1 : n);
    }
    long Write(const uint8_t* data, size_t count) override
    {
        long n = write(m_fd, data, count);
        return n < 0 && (errno == EAGAIN || errno == EINTR) ? 0 : n;
    }
    void DiscardQueues() override { tcflush(m_fd, TCIOFLUSH); }
    bool CarrierDetected() override { return true; }

private:
    int m_fd;
};

// Carries bytes between two descriptors, at `rate` bytes per second each
// way when rate > 0. A byte leaves no sooner than one slot after the one
// before it in its direction, and an idle line earns no slots for later.
class LineRelay {
public:
    LineRelay(int a, int b, double rate) : m_a(a), m_b(b), m_rate(rate)
    {
        for (int fd : {a, b}) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        m_thread = std::thread([this] { Run(); });
    }
    ~LineRelay()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Direction {
        int from, to;
        std::string queue;
        Clock::time_point nextSlot = Clock::now();
        bool open = true;
    };
    void Move(Direction& d, Clock::time_point now)
    {
        const auto slot = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / m_rate));
        if (d.queue.empty()) {
            d.nextSlot = std::max(d.nextSlot, now);  // no banked time
            return;
        }
        if (m_rate <= 0) {
            long n = write(d.to, d.queue.data(), d.queue.size());
            if (n > 0) d.queue.erase(0, static_cast<size_t>(n));
            return;
        }
        size_t due = 0;
        for (auto at = d.nextSlot; at <= now && due < d.queue.size(); at += slot) ++due;
        if (due == 0) return;
        long n = write(d.to, d.queue.data(), due);
        if (n > 0) {
            d.queue.erase(0, static_cast<size_t>(n));
            d.nextSlot += slot * n;
        }
    }
    void Run()
    {
        Direction ab{m_a, m_b}, ba{m_b, m_a};
        while (!m_stop) {
            // An end whose program has left reads as hung up for good: it is
            // left out of the poll, or the relay would spin on it.
            pollfd waiters[2] = {{ab.open ? m_a : -1, POLLIN, 0}, {ba.open ? m_b : -1, POLLIN, 0}};
            // Sleep until the next byte is due, or something arrives.
            int timeout = 50;
            for (Direction* d : {&ab, &ba}) {
                if (!d->queue.empty() && m_rate <= 0) waiters[d == &ab ? 1 : 0].events |= POLLOUT;
                if (!d->queue.empty() && m_rate > 0)
                    timeout = std::min<int>(timeout, std::max<long>(0, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                                            d->nextSlot - Clock::now()).count() + 1));
            }
            poll(waiters, 2, timeout);
            uint8_t buffer[4096];
            for (int i = 0; i < 2; ++i) {
                Direction& d = i == 0 ? ab : ba;
                if (waiters[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    long n = read(d.from, buffer, sizeof buffer);
                    if (n > 0)
                        d.queue.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
                    else if (n == 0 || (errno != EAGAIN && errno != EINTR))
                        d.open = false;
                }
            }
            // Bytes for an end that has left go nowhere.
            if (!ab.open) ba.queue.clear();
            if (!ba.open) ab.queue.clear();
            const auto now = Clock::now();
            Move(ab, now);
            Move(ba, now);
        }
    }
    int m_a, m_b;
    double m_rate;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The far side's pty, the measured side's pty, and the relay between them.
struct Path {
    Pty farPty, nearPty;
    LineRelay relay;
    explicit Path(double rate) : relay(farPty.master, nearPty.master, rate) {}
    // The far end stays open here after its program leaves, as the account's
    // shell keeps its terminal: a pty whose last slave closes throws away what
    // the master has not read yet, and the last "OO" of sz with it.
    pid_t StartFar(const std::vector<std::string>& arguments) { return SpawnOn(farPty.slave, arguments); }
    // The measured program gets the near slave end, which this process then
    // closes, as the comm object does.
    pid_t StartNear(const std::vector<std::string>& arguments)
    {
        pid_t pid = SpawnOn(nearPty.slave, arguments);
        nearPty.CloseSlave();
        return pid;
    }
    int NearFd() const { return nearPty.slave; }
    // Our engine, run on the near slave end as a process of its own in a
    // session of its own, as a peer program is: the scheduler then gives it
    // its own share of the CPUs rather than one shared with the relay (with
    // autogrouping a session is a scheduling group). run gets the slave
    // descriptor; the process exits 0 when it returns true.
    pid_t StartNearEngine(const std::function<bool(int)>& run)
    {
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            setsid();
            // Non-blocking, as the program's lines are.
            const int fd = nearPty.slave;
            fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
            _exit(run(fd) ? 0 : 1);
        }
        nearPty.CloseSlave();
        return pid;
    }
};

// When the received file first stands whole under its name: the figure for
// either receiver. What follows (the goodbye, a receiver waiting out sz's
// "OO" after sz's exit flush threw it away) is not payload time.
class CompletionWatch {
public:
    CompletionWatch(fs::path file, uintmax_t size)
        : m_file(std::move(file)), m_size(size), m_start(std::chrono::steady_clock::now()), m_thread([this] { Watch(); })
    {
    }
    ~CompletionWatch() { Seconds(); }
    bool Whole() const { return m_whole; }
    // Seconds from the start to the file standing whole, or -1; stops watching.
    // A file that came whole since the watcher last looked counts from now.
    double Seconds()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (!m_whole && IsWhole()) {
            m_seconds = ulvbench::Seconds(m_start);
            m_whole = true;
        }
        return m_seconds;
    }
    // Waits for the file to stand whole while the program runs.
    void WaitWhileRunning(pid_t pid)
    {
        while (!m_whole && waitpid(pid, nullptr, WNOHANG) == 0) poll(nullptr, 0, 1);
    }

private:
    bool IsWhole() const
    {
        std::error_code error;
        return fs::file_size(m_file, error) == m_size && !error;
    }
    void Watch()
    {
        while (!m_stop) {
            if (IsWhole()) {
                m_seconds = ulvbench::Seconds(m_start);
                m_whole = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    fs::path m_file;
    uintmax_t m_size;
    std::chrono::steady_clock::time_point m_start;
    double m_seconds = -1;
    std::atomic<bool> m_whole{false};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// A program that has done its part may still wait for a goodbye that a
// flush threw away; it is given a moment, then stopped.
inline void EndWithin(pid_t pid, int ms)
{
    for (int waited = 0; waited < ms; waited += 10) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) return;
        poll(nullptr, 0, 10);
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

} // namespace ulvbench
