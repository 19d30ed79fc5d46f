#pragma once
// The test web site (tests/e2e/site.py) on a free loopback port, for the
// length of one test.

#include <string>

class SiteServer {
public:
    SiteServer();
    ~SiteServer();
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    int port() const { return m_port; }
    std::string Url(const std::string& path) const;  // path begins with "/"

private:
    int m_pid = -1;
    int m_port = 0;
    std::string m_portFile;
};
