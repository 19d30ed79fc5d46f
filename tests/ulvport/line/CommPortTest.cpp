// The comm object's port operations on real lines mapped through the ports file.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "ulvport/CComm.h"

namespace {

// A temporary ports file that lives as long as the object. Declare it before the comm object that
// uses it, so that it is removed last.
class PortsFile {
public:
    explicit PortsFile(const std::string& text)
    {
        char pattern[] = "/tmp/ulvports-XXXXXX";
        int fd = mkstemp(pattern);
        // mkstemp has replaced the X characters in the array by now, so the real name can be
        // copied only after the call.
        path = pattern;
        std::string data = text;
        ssize_t ignored = write(fd, data.data(), data.size());
        (void)ignored;
        close(fd);
    }
    ~PortsFile() { std::filesystem::remove(path); }
    std::string path;
};

// A comm object whose terminal collects what it is given.
class RecordingComm : public CComm {
public:
    std::string shown;

protected:
    // Replaces the normal delivery, so a test can tell bytes that went to the terminal from bytes
    // the program took with ReceiveBytes.
    void DeliverToTerminal(const uint8_t* data, size_t count) override
    {
        shown.append(reinterpret_cast<const char*>(data), count);
    }
};

// Every byte value in order, once per round. NUL, CR, LF and the flow-control characters are among
// them, so a line that translates or swallows any of them makes the comparison fail.
std::string AllBytes(int rounds)
{
    std::string data;
    for (int round = 0; round < rounds; ++round)
        for (int i = 0; i < 256; ++i)
            data += static_cast<char>(i);
    return data;
}

// ReceiveBytes until `want` bytes or 5 s, running the event loop between reads.
std::string Collect(CComm& comm, size_t want)
{
    std::string got;
    QElapsedTimer clock;
    clock.start();
    // Both limits are needed: the byte count ends a good run at once, and the clock keeps a lost
    // byte from hanging the test.
    while (got.size() < want && clock.elapsed() < 5000) {
        char buffer[4096];
        int n = comm.ReceiveBytes(buffer, sizeof buffer);
        if (n > 0)
            got.append(buffer, static_cast<size_t>(n));
        else
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return got;
}

} // namespace

TEST(CommPort, DefaultsAndSettingsText)
{
    CComm comm;
    EXPECT_EQ(comm.GetLineSettings(), "9600,n,8,1");
    EXPECT_EQ(comm.IsPortOpen(), 0);
    EXPECT_EQ(comm.IsCarrierDetected(), 0);
    // Sending on a closed port takes no bytes and reports 0.
    EXPECT_EQ(comm.SendBytes("x"), 0);
    EXPECT_EQ(comm.SetLineSettings("19200,e,7,1"), 1);
    EXPECT_EQ(comm.GetLineSettings(), "19200,e,7,1");
    // The word default keeps the current speed of 19200, while the other fields are still applied:
    // parity goes from e back to n.
    EXPECT_EQ(comm.SetLineSettings("default,n,8,1"), 1);
    EXPECT_EQ(comm.GetLineSettings(), "19200,n,8,1");
    // Settings that do not parse are refused as a whole, and the former ones stay in force.
    EXPECT_EQ(comm.SetLineSettings("fast,n,8,1"), 0);
    EXPECT_EQ(comm.GetLineSettings(), "19200,n,8,1");
    comm.SetHandshaking(2);
    EXPECT_EQ(comm.GetHandshaking(), 2);
    // A handshaking value out of range is ignored, so 2 remains.
    comm.SetHandshaking(9);
    EXPECT_EQ(comm.GetHandshaking(), 2);
    EXPECT_EQ(comm.objectName(), "SaxCommObject");
}

TEST(CommPort, UnopenableLinesFailCleanly)
{
    // Each entry fails in its own way: a missing device, a refused connection, a program that
    // cannot start, and a device that is not a terminal. All must leave the port closed and
    // without carrier.
    PortsFile ports("com2 /dev/does-not-exist-ulvane\n"
                    "com3 tcp:127.0.0.1:1\n"
                    "com4 exec:/nonexistent/ulvane-program\n"
                    "com5 /dev/null\n");
    for (int port : {2, 3, 4, 5}) {
        CComm comm;
        comm.SetPortsFile(ports.path);
        comm.SetPortNumber(port);
        EXPECT_EQ(comm.SetPortOpen(1), 0) << port;
        EXPECT_EQ(comm.IsPortOpen(), 0) << port;
        EXPECT_EQ(comm.IsCarrierDetected(), 0) << port;
    }
}

TEST(CommPort, ProgramLineCarriesBytesInOrderBothWays)
{
    // The program prints READY only after stty has made its terminal raw. Waiting for that word
    // before sending keeps the test bytes from being echoed or translated.
    PortsFile ports("com4 exec:sh -c \"stty raw -echo; echo READY; exec cat\"\n");
    CComm comm;
    comm.SetPortsFile(ports.path);
    comm.SetPortNumber(4);
    comm.SetTerminalInput(CComm::kInputToProgram);
    ASSERT_NE(comm.SetPortOpen(1), 0);
    EXPECT_EQ(comm.IsCarrierDetected(), 1);
    ASSERT_EQ(Collect(comm, 6), "READY\n");  // raw: no CR added
    // 64 rounds make 16384 bytes, which SendBytes must accept in one call and cat must return
    // unchanged.
    const std::string data = AllBytes(64);
    EXPECT_EQ(comm.SendBytes(data), static_cast<int>(data.size()));
    EXPECT_TRUE(Collect(comm, data.size()) == data);
    comm.SetPortOpen(0);
    EXPECT_EQ(comm.IsPortOpen(), 0);
    EXPECT_EQ(comm.IsCarrierDetected(), 0);
}

TEST(CommPort, SerialDeviceOnAPseudoTerminal)
{
    int master = -1, slave = -1;
    char name[128];
    ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
    termios raw{};
    tcgetattr(master, &raw);
    // Raw mode turns off echo and CR/LF translation, which would alter the byte pattern.
    cfmakeraw(&raw);
    tcsetattr(master, TCSANOW, &raw);
    PortsFile ports(std::string("com2 ") + name + "\n");
    CComm comm;
    comm.SetPortsFile(ports.path);
    comm.SetPortNumber(2);
    comm.SetLineSettings("57600,n,8,1");
    ASSERT_NE(comm.SetPortOpen(1), 0);
    EXPECT_EQ(comm.IsCarrierDetected(), 1);
    comm.SetTerminalInput(CComm::kInputToProgram);

    const std::string data = AllBytes(8);
    ASSERT_EQ(write(master, data.data(), data.size()), static_cast<ssize_t>(data.size()));
    EXPECT_TRUE(Collect(comm, data.size()) == data);

    comm.SendBytes(data);
    std::string echoed;
    while (echoed.size() < data.size()) {
        // The event loop runs before each read so that the comm object can do its pending work;
        // the poll gives up after 2 s without data.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        pollfd waiter{master, POLLIN, 0};
        if (poll(&waiter, 1, 2000) <= 0)
            break;
        char buffer[4096];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        echoed.append(buffer, static_cast<size_t>(n));
    }
    EXPECT_TRUE(echoed == data);
    comm.SetPortOpen(0);
    close(slave);
    close(master);
}

TEST(CommPort, TerminalInputRoutesReceivedBytes)
{
    PortsFile ports("com1 exec:sh -c \"stty raw -echo; echo READY; exec cat\"\n");
    RecordingComm comm;
    comm.SetPortsFile(ports.path);
    // No port number is set here: the test relies on com1 being the default.
    comm.SetTerminalInput(CComm::kInputToProgram);
    ASSERT_NE(comm.SetPortOpen(1), 0);
    ASSERT_EQ(Collect(comm, 6), "READY\n");
    comm.SendBytes("abc");
    EXPECT_EQ(Collect(comm, 3), "abc");
    EXPECT_EQ(comm.shown, "");

    // Nobody calls ReceiveBytes for these bytes. The 300 ms let them come back from cat and wait
    // inside the comm object while input still belongs to the program.
    comm.SendBytes("kept");
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    comm.SetTerminalInput(CComm::kInputNormal);
    comm.SendBytes("shown");
    clock.restart();
    // 9 is the length of "kept" plus "shown".
    while (comm.shown.size() < 9 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // What was kept while the program read reaches the terminal first, in order.
    EXPECT_EQ(comm.shown, "keptshown");
    char buffer[16];
    // Bytes handed to the terminal are gone from the program's side, so none is delivered twice.
    EXPECT_EQ(comm.ReceiveBytes(buffer, sizeof buffer), 0);
}

TEST(CommPort, CarrierFollowsTheProgram)
{
    PortsFile ports("com1 exec:sh -c \"sleep 0.3\"\n");
    CComm comm;
    comm.SetPortsFile(ports.path);
    ASSERT_NE(comm.SetPortOpen(1), 0);
    EXPECT_EQ(comm.IsCarrierDetected(), 1);
    QElapsedTimer clock;
    clock.start();
    // The exit of the program is noticed through the event loop, so the loop has to run while
    // waiting.
    while (comm.IsCarrierDetected() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(comm.IsCarrierDetected(), 0);
    EXPECT_EQ(comm.IsPortOpen(), 1);  // dropped only by SetPortOpen(0)
}
