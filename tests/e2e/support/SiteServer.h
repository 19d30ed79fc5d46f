#pragma once
// The test web site (tests/e2e/site.py), or the same files over FTP
// (tests/e2e/ftp_site.py), on a free loopback port for the length of one
// test. Every request it answers is logged.

#include <string>
#include <vector>

class SiteServer {
public:
    enum class Protocol { http, ftp };

    explicit SiteServer(Protocol protocol = Protocol::http);
    ~SiteServer();
    SiteServer(const SiteServer&) = delete;
    SiteServer& operator=(const SiteServer&) = delete;

    int port() const { return m_port; }
    std::string Url(const std::string& path) const;  // path begins with "/"
    // The requests answered so far, oldest first: "GET /page2.htm", the path
    // as the client sent it; over FTP every command that names a file or a
    // directory: "SIZE page2.htm", "RETR page2.htm", "LIST -a".
    std::vector<std::string> Requests() const;

private:
    Protocol m_protocol;
    int m_pid = -1;
    int m_port = 0;
    std::string m_portFile;
    std::string m_requestLog;
};
