// Lines over real descriptors: a pseudo-terminal as a serial device, a program
// on a pseudo-terminal, a loopback TCP stream; and the clean failures.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "ulvport/core/line/ExecLine.h"
#include "ulvport/core/line/LineFactory.h"
#include "ulvport/core/line/SerialLine.h"
#include "ulvport/core/line/TcpLine.h"

using namespace ulvport;

namespace {

// Reads from a line until `want` bytes came or the line stays quiet for 5 s.
std::string ReadLine(ByteLine& line, size_t want)
{
    // A read that returns 0 goes back to poll, while a negative result ends the loop. The caller
    // gets whatever came so far, so a short string means that the line closed or fell quiet.
    std::string got;
    while (got.size() < want) {
        pollfd waiter{line.PollFd(), POLLIN, 0};
        if (poll(&waiter, 1, 5000) <= 0)
            break;
        uint8_t buffer[4096];
        long n = line.Read(buffer, sizeof buffer);
        if (n < 0)
            break;
        got.append(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
    }
    return got;
}

// The same for the far end of a line, a plain descriptor, where read returning 0 is end of file
// and ends the loop too.
std::string ReadFd(int fd, size_t want)
{
    std::string got;
    while (got.size() < want) {
        pollfd waiter{fd, POLLIN, 0};
        if (poll(&waiter, 1, 5000) <= 0)
            break;
        char buffer[4096];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        got.append(buffer, static_cast<size_t>(n));
    }
    return got;
}

// Write may take only part of the data, so the loop goes on from the count already done. The
// assertion needs a void function and leaves only this one, not the test that called it.
void WriteAll(ByteLine& line, const std::string& data)
{
    size_t done = 0;
    while (done < data.size()) {
        long n = line.Write(reinterpret_cast<const uint8_t*>(data.data()) + done, data.size() - done);
        ASSERT_GE(n, 0);
        // 0 means that the line takes nothing at the moment: wait up to 1 s for room and try
        // again.
        if (n == 0) {
            pollfd waiter{line.PollFd(), POLLOUT, 0};
            poll(&waiter, 1, 1000);
        }
        done += static_cast<size_t>(n);
    }
}

// 512 bytes holding each value twice, which shows both altered bytes and a wrong order.
std::string AllBytesTwice()
{
    std::string data;
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 256; ++i)
            data += static_cast<char>(i);
    return data;
}

} // namespace

TEST(SerialLineTest, PseudoTerminalCarriesBytesBothWaysInOrder)
{
    int master = -1, slave = -1;
    char name[128];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(master, &raw);
    // Without raw mode the pseudo-terminal would echo input and translate line ends.
    cfmakeraw(&raw);
    tcsetattr(master, TCSANOW, &raw);
    std::unique_ptr<SerialLine> line = SerialLine::Open(name);
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->Configure(LineSettings{57600, 'n', 8, 1}));
    EXPECT_TRUE(line->CarrierDetected());  // no modem lines on a pty: open means connected

    const std::string data = AllBytesTwice();
    // Each direction is written and read back in turn within one thread, so the 512 bytes must fit
    // into the buffers of the pseudo-terminal.
    WriteAll(*line, data);
    EXPECT_EQ(ReadFd(master, data.size()), data);
    ASSERT_EQ(write(master, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    EXPECT_EQ(ReadLine(*line, data.size()), data);
    close(slave);
    close(master);
}

TEST(SerialLineTest, MissingOrNonTerminalDeviceFails)
{
    EXPECT_FALSE(SerialLine::Open("/dev/does-not-exist-ulvane"));
    // This device opens as a file but has no terminal settings, so Open must refuse it.
    EXPECT_FALSE(SerialLine::Open("/dev/null"));
    // Only the path is set; the other fields keep their defaults, and the failure must come
    // through OpenLine as an empty pointer too.
    LineAddress address;
    address.path = "/dev/does-not-exist-ulvane";
    EXPECT_FALSE(OpenLine(address));
}

TEST(ExecLineTest, ProgramOnPseudoTerminalEchoesAndHangsUp)
{
    // stty raw inside the child so the line discipline passes every byte.
    std::unique_ptr<ExecLine> line = ExecLine::Start("sh -c \"stty raw -echo; head -c 6\"");
    ASSERT_TRUE(line);
    // Time for stty to take effect: bytes sent earlier would be echoed and held until a line end,
    // and "abcdef" has none.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(line->CarrierDetected());
    WriteAll(*line, "abcdef");
    // head prints what it read, then exits: the carrier drops.
    EXPECT_EQ(ReadLine(*line, 6), "abcdef");
    // The exit may be seen a little later than the last output, so allow up to 100 checks 20 ms
    // apart, about 2 s.
    for (int i = 0; i < 100 && line->CarrierDetected(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(line->CarrierDetected());
}

TEST(ExecLineTest, TheProgramSeesTheSizeItIsTold)
{
    // The program waits for a line, then asks its terminal for the size.
    std::unique_ptr<ExecLine> line = ExecLine::Start("sh -c \"read x; stty size; read y; stty size\"");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->TellsWindowSize());
    // The second size is set while the program is already running, which shows that a change
    // reaches it and not just the size at the start.
    for (const auto& [rows, cols] : {std::pair{33, 101}, std::pair{1, 2}}) {
        ASSERT_TRUE(line->SetWindowSize(rows, cols));
        WriteAll(*line, "\n");
        // This terminal is not raw, so the newline from stty arrives as CR LF.
        const std::string expected = std::to_string(rows) + " " + std::to_string(cols) + "\r\n";
        std::string got;
        // The terminal also echoes the newline that was sent, so look for the size within the
        // output instead of comparing all of it. An empty read means a closed or quiet line and
        // ends the search.
        while (got.find(expected) == std::string::npos) {
            const std::string more = ReadLine(*line, 1);
            if (more.empty())
                break;
            got += more;
        }
        EXPECT_NE(got.find(expected), std::string::npos) << got;
    }
    // A size without rows is refused.
    EXPECT_FALSE(line->SetWindowSize(0, 80));
}

TEST(ExecLineTest, UnstartableCommandFails)
{
    EXPECT_FALSE(ExecLine::Start("/nonexistent/program-ulvane --x"));
    // An open quote makes the command line itself invalid, so the failure comes before any program
    // could run.
    EXPECT_FALSE(ExecLine::Start("echo \"unterminated"));
}

// A listening socket on a free loopback port; its port as text.
static std::string ListenOnLoopback(int& server)
{
    server = socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which makes the kernel pick a free one;
    // getsockname then tells which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return {};
    socklen_t size = sizeof address;
    getsockname(server, reinterpret_cast<sockaddr*>(&address), &size);
    // From here on the kernel completes connections by itself, so a test can connect first and
    // accept later in the same thread.
    listen(server, 1);
    return std::to_string(ntohs(address.sin_port));
}

TEST(TcpLineTest, LoopbackStreamAndRefusedPort)
{
    int server = -1;
    const std::string port = ListenOnLoopback(server);
    ASSERT_FALSE(port.empty());

    std::unique_ptr<TcpLine> line = TcpLine::Connect("127.0.0.1", port);
    ASSERT_TRUE(line);
    int peer = accept(server, nullptr, nullptr);
    const std::string data = AllBytesTwice();
    WriteAll(*line, data);
    EXPECT_EQ(ReadFd(peer, data.size()), data);
    ASSERT_EQ(write(peer, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    EXPECT_EQ(ReadLine(*line, data.size()), data);
    EXPECT_TRUE(line->CarrierDetected());
    EXPECT_FALSE(line->TellsWindowSize()) << "a socket carries bytes only";
    EXPECT_FALSE(line->SetWindowSize(50, 132));
    // With the peer closed, the read finds the end of the stream and returns nothing, and the
    // carrier must be reported as gone.
    close(peer);
    EXPECT_EQ(ReadLine(*line, 1), "");
    EXPECT_FALSE(line->CarrierDetected());
    close(server);  // the port is now closed: a new connection is refused
    EXPECT_FALSE(TcpLine::Connect("127.0.0.1", port));
}

TEST(TcpLineTest, OutputThePeerHasNotTakenCountsAsQueued)
{
    int server = -1;
    const std::string port = ListenOnLoopback(server);
    ASSERT_FALSE(port.empty());
    std::unique_ptr<TcpLine> line = TcpLine::Connect("127.0.0.1", port);
    ASSERT_TRUE(line);
    int peer = accept(server, nullptr, nullptr);
    EXPECT_EQ(line->QueuedOutput(), 0u);
    // The peer reads nothing: write until the socket takes no more.
    const std::string block(65536, 'q');
    size_t written = 0;
    while (written < (64u << 20)) {
        long n = line->Write(reinterpret_cast<const uint8_t*>(block.data()), block.size());
        if (n <= 0)
            break;
        written += static_cast<size_t>(n);
    }
    EXPECT_GT(line->QueuedOutput(), 0u);
    // Part of the data may already sit in the peer's receive buffer, so the queue can be smaller
    // than what was written but not larger.
    EXPECT_LE(line->QueuedOutput(), written);
    EXPECT_EQ(ReadFd(peer, written).size(), written);
    // The queue may empty a moment after the peer has read everything, so check up to 500 times,
    // 10 ms apart; poll without descriptors serves as the sleep.
    for (int i = 0; i < 500 && line->QueuedOutput() > 0; ++i)
        poll(nullptr, 0, 10);
    EXPECT_EQ(line->QueuedOutput(), 0u);
    close(peer);
    close(server);
}
