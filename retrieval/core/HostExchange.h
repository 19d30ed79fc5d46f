#pragma once
// A whole fetch through the host program, from the first typed byte to the
// result: the steps, the wait for the sender's first header, the stop, the
// receive, the removal and the result check. It touches the line only
// through HostLine, which the application implements over its comm object and
// event loop, so the exchange runs the same against a scripted peer in tests.

#include <string>

#include "retrieval/core/HostCommandSettings.h"

class HostLine {
public:
    virtual ~HostLine() = default;

    virtual bool IsPortOpen() = 0;
    virtual void FlushQueues() = 0;
    virtual void SetTerminalInput(int mode) = 0;  // 0: bytes kept for ReceiveByte; 3: shown
    virtual void SendBytes(const std::string& bytes) = 0;
    // One received byte; false when none has arrived. May wait a few
    // milliseconds for one, so the wait loop does not spin.
    virtual bool ReceiveByte(unsigned char& byte) = 0;
    // Dispatches the window messages that are waiting (Stop Transfer among them).
    virtual void PumpEvents() = 0;
    virtual void SetTransferWindow(int style) = 0;
    virtual void SetProtocol(int protocol) = 0;
    virtual int GetProtocol() = 0;
    virtual void StartReceive(const std::string& name) = 0;  // into the cache directory
    virtual void WaitTransfer() = 0;
    virtual int GetTransferStatus() = 0;
    // Returns once nothing has arrived for a moment (a fraction of a second,
    // bounded); true when something arrived meanwhile. When sz exits it
    // flushes its terminal, which throws away what was typed meanwhile:
    // after a transfer, nothing is typed before this.
    virtual bool WaitForQuietLine() = 0;

    virtual void ShowMessage(const std::string& text) = 0;  // a message box with OK
    virtual void ShowStatus(const std::string& text) = 0;   // the status bar
};

constexpr int kTerminalInputToProgram = 0;
constexpr int kTerminalInputNormal = 3;
constexpr int kProtocolZmodem = 5;

// What an exchange takes from the program, and the flags it shares with it.
struct ExchangeContext {
    HostCommandSettings commands;
    int transferWindow = 0;     // style of the transfer window while receiving
    bool batchRunning = false;  // a batch run keeps failures quiet
    bool& stopRequested;        // stops the wait; set when the transfer was cancelled
    std::string& progressText;  // its spinner turns while the host starts
};

// 1 when `file` arrived in `cacheDir` and is not empty, else 0 (the user has
// been told why, unless a batch run keeps it quiet).
int HostFetch(HostLine& line, const ExchangeContext& context, const std::string& cacheDir,
              const std::string& url, const std::string& file);

// The same for a form posted through ulvagent with `data` (already encoded).
int HostPost(HostLine& line, const ExchangeContext& context, const std::string& cacheDir,
             const std::string& url, const std::string& file, const std::string& data);
