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

SiteServer::SiteServer()
{
    char pattern[] = "/tmp/ulvane-site-XXXXXX";
    const int fd = ::mkstemp(pattern);
    if (fd < 0)
        throw std::runtime_error("mkstemp");
    ::close(fd);
    std::remove(pattern);
    m_portFile = pattern;
    const std::string script = SourceDir() + "/tests/e2e/site.py";
    m_pid = ::fork();
    if (m_pid == 0) {
        // A test process that dies without its clean-up takes the site along.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        ::execlp("python3", "python3", script.c_str(), "--port-file", m_portFile.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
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
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    std::remove(m_portFile.c_str());
}

std::string SiteServer::Url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}
