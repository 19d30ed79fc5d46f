#pragma once
// HostLine over the simulated account's terminal: what is typed goes to the
// login shell on the pseudo-terminal, and a transfer is received by the real
// rz run on our end of that terminal, into the cache directory.

#include <chrono>
#include <string>

#include "app/core/AppState.h"
#include "retrieval/core/HostExchange.h"
#include "tests/e2e/support/Process.h"

class PtyHostLine : public HostLine {
public:
    PtyHostLine(PtyProcess& host, AppState& app, std::string cacheDir)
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
    void FlushQueues() override {}
    void SetTerminalInput(int mode) override;
    void SendBytes(const std::string& bytes) override;
    bool ReceiveByte(unsigned char& byte) override { return m_host.ReadByte(byte, 5); }
    void PumpEvents() override;
    void SetTransferWindow(int) override {}
    void SetProtocol(int protocol) override { m_protocol = protocol; }
    int GetProtocol() override { return m_protocol; }
    void StartReceive(const std::string&) override {}
    void WaitTransfer() override;
    int GetTransferStatus() override { return m_status; }
    bool WaitForQuietLine() override;
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void ShowStatus(const std::string&) override {}

private:
    PtyProcess& m_host;
    AppState& m_app;
    std::string m_cacheDir;
    int m_protocol = 0;
    int m_status = -1;
    std::chrono::steady_clock::time_point m_waitStarted;
};
