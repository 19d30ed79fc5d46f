// sim-start.sh and sim-stop.sh: both services come up on free ports written
// to the state directory, the host answers a login over TCP, and stop ends them.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <map>

#include "tests/e2e/support/Process.h"
#include "tests/retrieval/TempDir.h"

namespace {

std::map<std::string, std::string> ReadEnvFile(const std::string& path)
{
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (const size_t eq = line.find('='); eq != std::string::npos)
            values[line.substr(0, eq)] = line.substr(eq + 1);
    return values;
}

// A loopback connection that reads until a text arrives.
class Connection {
public:
    explicit Connection(int port)
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_connected = ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~Connection() { ::close(m_fd); }

    bool connected() const { return m_connected; }
    void Send(const std::string& text) { (void)!::write(m_fd, text.data(), text.size()); }
    bool Expect(const std::string& text)
    {
        while (m_seen.find(text) == std::string::npos) {
            pollfd fd{m_fd, POLLIN, 0};
            char buffer[1024];
            if (::poll(&fd, 1, 10000) <= 0)
                return false;
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return false;
            m_seen.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }
    const std::string& seen() const { return m_seen; }

private:
    int m_fd = -1;
    bool m_connected = false;
    std::string m_seen;
};

TEST(SimScripts, StartBothServicesOnFreePortsAndStopThem)
{
    TempDir state;
    const std::string e2e = SourceDir() + "/tests/e2e/";
    const ProcessResult started = RunProcess({e2e + "sim-start.sh", state.path()});
    ASSERT_EQ(started.exitCode, 0) << started.output;

    const auto ports = ReadEnvFile(state.File("ports.env"));
    const int sitePort = std::stoi(ports.at("SITE_PORT"));
    const int hostPort = std::stoi(ports.at("HOST_PORT"));
    EXPECT_EQ(ports.at("SITE_URL"), "http://127.0.0.1:" + std::to_string(sitePort) + "/");
    EXPECT_NE(state.Read("ports").find("com3 tcp:127.0.0.1:" + std::to_string(hostPort) + "\n"), std::string::npos);
    EXPECT_NE(state.Read("ports").find("com2 exec:python3 " + e2e + "host.py --home "), std::string::npos);
    EXPECT_NE(state.Read("homepage.htm").find("href=\"http://127.0.0.1:" + std::to_string(sitePort) + "/page2.htm\""),
              std::string::npos);

    const ProcessResult page = RunProcess({"curl", "-sS", ports.at("SITE_URL") + "page2.htm"});
    EXPECT_NE(page.output.find("<title>Page Two</title>"), std::string::npos) << page.output;
    {
        Connection host(hostPort);
        ASSERT_TRUE(host.connected());
        ASSERT_TRUE(host.Expect("login: ")) << host.seen();
        host.Send("guest\r");
        ASSERT_TRUE(host.Expect("Password: ")) << host.seen();
        host.Send("ulvane\r");
        ASSERT_TRUE(host.Expect("$ ")) << host.seen();
        host.Send("echo \"sum=$((6*7))\"; pwd\r");
        EXPECT_TRUE(host.Expect("sum=42\r\n" + state.File("account") + "\r\n")) << host.seen();
        host.Send("exit\r");
    }

    EXPECT_EQ(RunProcess({e2e + "sim-stop.sh", state.path()}).exitCode, 0);
    EXPECT_FALSE(state.Has("site.pid"));
    EXPECT_FALSE(state.Has("host.pid"));
    // Nothing listens on either port any more (allow the processes a moment to end).
    bool closed = false;
    for (int i = 0; i < 100 && !closed; ++i) {
        closed = !Connection(sitePort).connected() && !Connection(hostPort).connected();
        if (!closed)
            ::usleep(20000);
    }
    EXPECT_TRUE(closed);
}

}  // namespace
