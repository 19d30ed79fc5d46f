#pragma once
// A whole fetch or form post through the host program, from the first typed
// byte to the result: HostExchangeEngine decides, this driver carries its
// actions out on a HostLine and feeds it what the line brings, the end of the
// receive, Stop Transfer and the time. The application implements HostLine
// over its comm object and event loop; tests implement it over a scripted
// host on simulated time, or over the simulated account's terminal.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "retrieval/core/HostCommandSettings.h"
#include "ulvport/core/transfer/ReceivePolicy.h"
#include "ulvport/core/transfer/TransferEngine.h"

class HostLine {
public:
    virtual ~HostLine() = default;

    virtual bool IsPortOpen() = 0;
    // The last bytes the host sent (terminal and exchange alike), and whether
    // it has sent anything since the line was opened.
    virtual std::string RecentInput() = 0;
    virtual bool HeardFromHost() = 0;
    virtual void FlushQueues() = 0;
    virtual void SetTerminalInput(int mode) = 0;  // 0: bytes kept for the exchange; 3: shown
    virtual void SendBytes(const std::string& bytes) = 0;
    // Lets the program run (window messages, Stop Transfer, the receive)
    // until something arrives or the clock reaches `deadlineMs`, and returns
    // the bytes kept for the exchange, up to and including the first ZDLE
    // (24): what follows a ZDLE is left for the receiver.
    virtual std::string AwaitInput(uint64_t deadlineMs) = 0;
    virtual uint64_t NowMs() = 0;
    virtual void SetTransferWindow(int style) = 0;
    virtual void SetProtocol(int protocol) = 0;
    virtual int GetProtocol() = 0;
    // Receives as `policy` says (the cache directory; the file asked for and
    // the message files, nothing else): `name` is the receiver's name for
    // protocols that do not send one (empty: the sender's). False when the
    // receive could not start.
    virtual bool StartReceive(const std::string& name, const ulvport::ReceivePolicy& policy) = 0;
    virtual void CancelReceive() = 0;
    virtual bool ReceiveRunning() = 0;
    virtual int GetTransferStatus() = 0;
    // Where the running receive stands (bytes of the current file, the size
    // its sender announced), or where the last one ended once it has; none
    // when the line cannot tell.
    virtual std::optional<ulvport::TransferProgress> ReceiveProgress() { return std::nullopt; }

    virtual void ShowMessage(const std::string& text) = 0;  // a message box with OK
    virtual void ShowStatus(const std::string& text) = 0;   // the status bar
    virtual void ShowTerminal() = 0;                        // the terminal window to the front
};

constexpr int kTerminalInputToProgram = 0;
constexpr int kTerminalInputNormal = 3;
constexpr int kProtocolZmodem = 5;

// What an exchange that keeps quiet tells its caller instead of the user.
struct ExchangeReport {
    std::vector<std::string> messages;  // the texts it would have shown in message boxes
    bool skippedTooLarge = false;       // the file offered was larger than `largestFile`
};

// What an exchange takes from the program, and the flags it shares with it.
struct ExchangeContext {
    HostCommandSettings commands;
    int transferWindow = 0;     // style of the transfer window while receiving
    bool batchRunning = false;  // a batch run keeps failures quiet
    bool& stopRequested;        // Stop Transfer; left set when the exchange was stopped or cancelled
    std::string& progressText;  // its spinner turns while the host starts
    // A file the sender announces as larger is skipped before it is sent.
    std::optional<std::int64_t> largestFile = std::nullopt;
    // Set: messages go here instead of message boxes.
    ExchangeReport* report = nullptr;
};

// 1 when `file` arrived in `cacheDir` and is not empty, else 0 (the user has
// been told why, unless a batch run keeps it quiet).
int HostFetch(HostLine& line, const ExchangeContext& context, const std::string& cacheDir,
              const std::string& url, const std::string& file);

// The same for a form posted through ulvagent with `data` (already encoded).
int HostPost(HostLine& line, const ExchangeContext& context, const std::string& cacheDir,
             const std::string& url, const std::string& file, const std::string& data);
