#pragma once
// One fetch or form post through the host program as a state machine without
// I/O: it types the command lines, watches what the host sends for the
// sender's first ZDLE, hands the line to the ZMODEM receiver, types the
// removal lines, and on Stop Transfer or a failed transfer sends the stop
// bytes and brings the shell back to its prompt before anything else is
// typed. Bytes, the transfer's end, Stop and the time come in; actions for the
// driver go out (TakeActions), in the order they must be carried out. Every
// wait is a deadline on the time passed in, so tests run on simulated time.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "retrieval/core/HostCommandSettings.h"
#include "retrieval/core/HostMessages.h"
#include "retrieval/core/LoginPrompt.h"

struct ExchangeAction {
    enum class Kind {
        FlushQueues,
        TerminalInput,   // value: 0 bytes kept for the exchange, 3 shown by the terminal
        Send,            // text: one write to the line
        SetProtocol,     // value
        TransferWindow,  // value: style of the transfer window
        StartReceive,    // text: the file asked for
        CancelReceive,   // the program's cancel of the running receive
        Status,          // text: for the status bar
        Message,         // text: a message box
        ShowTerminal,    // bring the terminal window up
    };
    Kind kind;
    int value = 0;
    std::string text;
};

struct ExchangeRequest {
    HostOperation operation = HostOperation::Fetch;
    HostCommandSettings commands;
    std::string url;
    std::string file;
    std::string data;  // a post's form data, already encoded
    int transferWindow = 0;
    bool batchRunning = false;
    bool portOpen = true;
    HostStanding standing = HostStanding::AtShell;
    std::string progressText;  // its last character becomes the spinner
};

// How long the exchange gives the line; the figures are what the host's programs need.
struct ExchangeTiming {
    uint64_t quietMs = 300;         // a line this long without a byte is quiet
    uint64_t longestQuietMs = 3000; // a quiet wait ends after this in any case
    uint64_t spinnerMs = 250;       // one turn of the spinner
    int shellProbes = 10;           // Ctrl-Cs sent until the shell answers one
    // A stop's Ctrl-C waits until the line has been this long without a byte
    // either way (bash may be starting a command), but no longer than the
    // second figure after Stop was pressed.
    uint64_t stopHoldMs = 200;
    uint64_t longestStopHoldMs = 2000;
};

enum class ExchangeEnd {
    Running,
    Refused,      // nothing was typed (or a post's old answer only was deleted)
    Stopped,      // Stop Transfer during the wait for the sender
    Transferred,  // the receive ended; its status says how
    LineLost,
};

class HostExchangeEngine {
public:
    HostExchangeEngine(ExchangeRequest request, uint64_t nowMs, ExchangeTiming timing = {});

    // Bytes the host sent while the exchange holds the line (not during the receive).
    void Receive(std::string_view bytes, uint64_t nowMs);
    void Tick(uint64_t nowMs);
    // Stop Transfer. During the wait it sends the stop bytes; during the
    // receive it cancels it; while the shell is being brought back it ends
    // that wait (nothing more is typed).
    void Stop(uint64_t nowMs);
    void TransferEnded(int status, uint64_t nowMs);
    void LineLost(uint64_t nowMs);

    std::vector<ExchangeAction> TakeActions();
    // When Tick is due; kNoDeadline when only input can move the exchange on.
    uint64_t NextDeadline() const;
    static constexpr uint64_t kNoDeadline = std::numeric_limits<uint64_t>::max();

    bool Finished() const { return m_phase == Phase::Done; }
    bool Receiving() const { return m_phase == Phase::Receiving; }
    ExchangeEnd End() const { return m_end; }
    int TransferStatus() const { return m_transferStatus; }
    // After a stop or a failed transfer: whether the shell answered a probe.
    bool ShellAnswered() const { return m_shellAnswered; }
    const std::string& ProgressText() const { return m_progressText; }

private:
    enum class Phase {
        WaitSender,  // command typed; reading until the sender's ZDLE
        Receiving,   // the ZMODEM receiver has the line
        Settling,    // after a good transfer: until the shell speaks (or the line is quiet)
        Recovering,  // after a stop or a failure: until the shell answers a probe
        Done,
    };
    // What follows a recovery.
    enum class AfterRecovery { Finish, Removal };

    void Begin(uint64_t nowMs);
    void Type(const std::vector<std::string>& writes, uint64_t nowMs);
    void SendStopBytes(uint64_t nowMs);
    uint64_t StopHoldEnds() const;
    void Refuse(HostFailure failure);
    void Push(ExchangeAction::Kind kind, int value = 0, std::string text = {});
    void StartQuietWait(uint64_t nowMs);
    bool QuietWaitOver(uint64_t nowMs) const;
    void StartRecovery(uint64_t nowMs, AfterRecovery after);
    void RecoveryStep(uint64_t nowMs);
    void StartReceive();
    void FinishTransfer();
    void Finish(ExchangeEnd end);
    void TurnSpinner(uint64_t nowMs);

    ExchangeRequest m_request;
    ExchangeTiming m_timing;
    Phase m_phase = Phase::WaitSender;
    ExchangeEnd m_end = ExchangeEnd::Running;
    int m_transferStatus = 0;
    std::vector<ExchangeAction> m_actions;
    std::string m_progressText;
    uint64_t m_nextTurnAt = 0;

    // The last byte typed or received, and a stop kept back until the line is quiet.
    uint64_t m_lastActivityAt = 0;
    bool m_stopHeld = false;
    uint64_t m_stopPressedAt = 0;

    // The quiet wait in progress (settling, recovering).
    uint64_t m_quietStartedAt = 0;
    uint64_t m_lastByteAt = 0;
    bool m_heardDuringWait = false;
    bool m_shellSpoke = false;  // settling: a byte that is not the sender's goodbye
    bool m_senderStillThere = false;  // settling: a header came after the transfer

    // Recovery.
    AfterRecovery m_afterRecovery = AfterRecovery::Finish;
    int m_probesSent = 0;
    bool m_shellAnswered = false;
};
