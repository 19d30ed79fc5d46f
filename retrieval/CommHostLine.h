#pragma once
// The host exchange's line over the program's one comm object, with the event
// loop running while it waits, message boxes and the main frame's status bar.

#include <QTimer>
#include <string>

#include "retrieval/core/HostExchange.h"

class CommHostLine final : public HostLine {
public:
    CommHostLine();

    bool IsPortOpen() override;
    void FlushQueues() override;
    void SetTerminalInput(int mode) override;
    void SendBytes(const std::string& bytes) override;
    bool ReceiveByte(unsigned char& byte) override;
    void PumpEvents() override;
    void SetTransferWindow(int style) override;
    void SetProtocol(int protocol) override;
    int GetProtocol() override;
    void StartReceive(const std::string& name) override;
    void WaitTransfer() override;
    int GetTransferStatus() override;
    // What the host still sends after the transfer (sz's "OO", the prompt)
    // is read and dropped until the line has been quiet for 300 ms, 3 s at
    // the most; the terminal gets the line back afterwards.
    bool WaitForQuietLine() override;
    void ShowMessage(const std::string& text) override;
    void ShowStatus(const std::string& text) override;

private:
    bool TakeByte(unsigned char& byte);

    // Wakes the event loop while nothing arrives, so a wait for a byte
    // sleeps for a millisecond instead of spinning.
    QTimer m_wake;
};
