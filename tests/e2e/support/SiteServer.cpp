/*
 * Runs a Python test site as a child process for as long as the object lives. Two scratch names
 * link the two processes: the child is told to write its port to one and its requests to the
 * other. The constructor returns only when a port has been read, so Url is usable at once, and the
 * destructor ends the child before removing both files.
 */
#include "tests/e2e/support/SiteServer.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tests/e2e/support/Process.h"

namespace {

// A fresh name in /tmp that nothing has taken yet.
std::string ScratchName(const char* stem)
{
    std::string pattern = std::string("/tmp/") + stem + "-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw std::runtime_error("mkstemp");
    ::close(fd);
    // Only the name is wanted. The constructor polls the port file until it holds a number, so it
    // starts out absent.
    std::remove(pattern.c_str());
    return pattern;
}

} // namespace

SiteServer::SiteServer(Protocol protocol)
    : m_protocol(protocol), m_portFile(ScratchName("ulvane-site")), m_requestLog(ScratchName("ulvane-requests"))
{
    const std::string web = SourceDir() + "/tests/e2e/site.py";
    // The FTP site names its own interpreter: the one its library is installed for.
    const std::string ftp = SourceDir() + "/tests/e2e/ftp_site.py";
    // The child either becomes the site or leaves by _exit, which skips the exit handlers it
    // inherited from the test process.
    m_pid = ::fork();
    if (m_pid == 0) {
        // A test process that dies without its clean-up takes the site along.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (protocol == Protocol::ftp)
            ::execl(ftp.c_str(), ftp.c_str(), "--port-file", m_portFile.c_str(), "--request-log",
                    m_requestLog.c_str(), static_cast<char*>(nullptr));
        else
            ::execlp("python3", "python3", web.c_str(), "--port-file", m_portFile.c_str(), "--request-log",
                     m_requestLog.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Up to 200 tries 25 ms apart, about 5 seconds. A missing or still empty file leaves m_port at
    // 0, which means "not yet".
    for (int i = 0; i < 200 && m_port == 0; ++i) {
        std::ifstream in(m_portFile);
        if (!(in >> m_port))
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (m_port == 0)
        throw std::runtime_error("the test site did not start");
}

SiteServer::~SiteServer()
{
    // Waiting after the signal reaps the child, and means it can no longer write to the files
    // removed below.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    std::remove(m_portFile.c_str());
    std::remove(m_requestLog.c_str());
}

std::string SiteServer::Url(const std::string& path) const
{
    const char* scheme = m_protocol == Protocol::ftp ? "ftp" : "http";
    return std::string(scheme) + "://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> SiteServer::Requests() const
{
    std::vector<std::string> requests;
    std::ifstream in(m_requestLog, std::ios::binary);
    for (std::string line; std::getline(in, line);)
        requests.push_back(line);
    return requests;
}
