#pragma once
// HostLine over the simulated account's terminal: what is typed goes to the
// login shell on the pseudo-terminal, and a transfer is received by the real
// rz run on our end of that terminal, into the cache directory.

#include <chrono>
#include <string>

#include "state/core/SessionState.h"
#include "retrieval/core/HostExchange.h"
#include "tests/e2e/support/Process.h"

class PtyHostLine : public HostLine {
public:
    PtyHostLine(PtyProcess& host, SessionState& app, std::string cacheDir)
        : m_host(host), m_app(app), m_cacheDir(std::move(cacheDir))
    {
    }

    // Stop Transfer is "pressed" this long after the wait began (0: never).
    std::chrono::milliseconds stopAfter{0};
    // A test's guard against a host that never answers: then Stop is pressed
    // too, and `gaveUp` tells the test.
    std::chrono::milliseconds giveUpAfter{60000};
    bool gaveUp = false;
    std::vector<std::string> messages;
    std::string typed;  // everything sent, in order

    bool IsPortOpen() override { return true; }
    std::string RecentInput() override;
    bool HeardFromHost() override { return !m_host.Seen().empty(); }
    void FlushQueues() override {}
    void SetTerminalInput(int mode) override;
    void SendBytes(const std::string& bytes) override;
    std::string AwaitInput(uint64_t deadlineMs) override;
    uint64_t NowMs() override;
    void SetTransferWindow(int) override {}
    void SetProtocol(int protocol) override { m_protocol = protocol; }
    int GetProtocol() override { return m_protocol; }
    // rz runs to its end here: the receive is over when this returns.
    bool StartReceive(const std::string& name, const ulvport::ReceivePolicy& policy) override;
    void CancelReceive() override {}
    bool ReceiveRunning() override { return false; }
    int GetTransferStatus() override { return m_status; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowStatus(const std::string&) override {}
    void ShowTerminal() override {}

private:
    void PressStopWhenDue();

    PtyProcess& m_host;
    SessionState& m_app;
    std::string m_cacheDir;
    int m_protocol = 0;
    int m_status = -1;
    bool m_waiting = false;
    const std::chrono::steady_clock::time_point m_created = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point m_waitStarted;
};
