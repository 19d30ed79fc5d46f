#pragma once
// The host exchange's line over the program's one comm object: the event
// loop runs while the exchange waits, so windows repaint, menus work and Stop
// Transfer is seen; message boxes, the main frame's status bar and the
// terminal window are the exchange's way to the user.

#include <QElapsedTimer>
#include <QTimer>
#include <string>

#include "retrieval/core/HostExchange.h"
#include "ulvport/CommObject.h"

class FrameServices;

class CommHostLine final : public HostLine {
public:
    CommHostLine(CommObject& comm, FrameServices& frame);

    bool IsPortOpen() override;
    std::string RecentInput() override;
    bool HeardFromHost() override;
    void FlushQueues() override;
    void SetTerminalInput(int mode) override;
    void SendBytes(const std::string& bytes) override;
    std::string AwaitInput(uint64_t deadlineMs) override;
    uint64_t NowMs() override;
    void SetTransferWindow(int style) override;
    void SetProtocol(int protocol) override;
    int GetProtocol() override;
    bool StartReceive(const std::string& name, const ulvport::ReceivePolicy& policy) override;
    void CancelReceive() override;
    bool ReceiveRunning() override;
    int GetTransferStatus() override;
    std::optional<ulvport::TransferProgress> ReceiveProgress() override;
    void ShowMessage(const std::string& text) override;
    void ShowStatus(const std::string& text) override;
    void ShowTerminal() override;

private:
    std::string TakeInput();

    CommObject& m_comm;
    FrameServices& m_frame;
    QElapsedTimer m_clock;
    // Wakes the event loop at the exchange's next deadline.
    QTimer m_deadline;
};
