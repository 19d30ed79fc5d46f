#include "retrieval/core/HostExchangeEngine.h"

#include <algorithm>

#include "retrieval/core/HostCommandLines.h"
#include "retrieval/core/WaitSpinner.h"
#include "ulvport/core/transfer/ZmodemWire.h"

namespace {

constexpr char kZdle = 24;  // starts every ZMODEM header of the sender
constexpr int kTerminalToExchange = 0;
constexpr int kTerminalShows = 3;
constexpr int kZmodem = 5;

const char* const kNotLoggedIn =
    "You have not logged in to your shell account yet!\nPlease log in in the terminal window first.";
const char* const kWaitingForShell = "Waiting for the shell account to answer ...";

// After the transfer the sender's goodbye may still come: the end of its
// ZFIN header and "OO". Any other byte is the shell's, and the shell speaks
// only once the sender has left and its exit flush can no longer throw away
// what is typed.
bool ShellSpeaks(std::string_view bytes)
{
    return bytes.find_first_not_of("O\r\n\x8a\x11") != std::string_view::npos;
}

}  // namespace

HostExchangeEngine::HostExchangeEngine(ExchangeRequest request, uint64_t nowMs, ExchangeTiming timing)
    : m_request(std::move(request)), m_timing(timing), m_progressText(m_request.progressText)
{
    Begin(nowMs);
}

void HostExchangeEngine::Push(ExchangeAction::Kind kind, int value, std::string text)
{
    m_actions.push_back(ExchangeAction{kind, value, std::move(text)});
}

void HostExchangeEngine::Type(const std::vector<std::string>& writes, uint64_t nowMs)
{
    for (const std::string& bytes : writes)
        Push(ExchangeAction::Kind::Send, 0, bytes);
    m_lastActivityAt = nowMs;
}

void HostExchangeEngine::Refuse(HostFailure failure)
{
    if (auto message = HostFailureMessage(failure, m_request.operation, m_request.batchRunning))
        Push(ExchangeAction::Kind::Message, 0, *message);
    Finish(ExchangeEnd::Refused);
}

void HostExchangeEngine::Begin(uint64_t nowMs)
{
    using Kind = ExchangeAction::Kind;
    const bool post = m_request.operation == HostOperation::Post;
    if (!m_request.portOpen) {
        Refuse(HostFailure::NotConnected);
        return;
    }
    const HostCommand command =
        post ? BuildPostCommand(m_request.commands, m_request.url, m_request.file, m_request.data)
             : BuildFetchCommand(m_request.commands, m_request.url, m_request.file);
    if (!command.ok()) {
        Refuse(*command.refusal);
        return;
    }
    // A line typed at a login prompt would be taken as a user name (and use
    // up one of the host's tries): the user logs in first.
    if (m_request.standing != HostStanding::AtShell) {
        if (!m_request.batchRunning)
            Push(Kind::Message, 0, kNotLoggedIn);
        Push(Kind::ShowTerminal);
        Finish(ExchangeEnd::Refused);
        return;
    }
    Push(Kind::FlushQueues);
    if (post) {
        Push(Kind::SetProtocol, kZmodem);
        Type(command.writes, nowMs);
        Push(Kind::TerminalInput, kTerminalToExchange);  // the terminal showed the echo of the lines
    } else {
        Push(Kind::TerminalInput, kTerminalToExchange);
        Type(command.writes, nowMs);
    }
    WaitSpinner::Begin(m_progressText);
    m_nextTurnAt = nowMs + m_timing.spinnerMs;
    m_phase = Phase::WaitSender;
}

void HostExchangeEngine::Receive(std::string_view bytes, uint64_t nowMs)
{
    if (!bytes.empty())
        m_lastActivityAt = nowMs;
    switch (m_phase) {
    case Phase::WaitSender:
        if (bytes.find(kZdle) != std::string_view::npos) {
            StartReceive();
            if (m_stopHeld) {  // the sender came first: its receiver has a cancel of its own
                m_stopHeld = false;
                Push(ExchangeAction::Kind::CancelReceive);
            }
        }
        break;
    case Phase::Settling:
        // A header again (our ZFIN was lost): the sender is still there, and
        // only the quiet line tells when it has gone.
        if (bytes.find(kZdle) != std::string_view::npos)
            m_senderStillThere = true;
        if (!m_senderStillThere && ShellSpeaks(bytes))
            m_shellSpoke = true;
        [[fallthrough]];
    case Phase::Recovering:
        if (!bytes.empty()) {
            m_heardDuringWait = true;
            m_lastByteAt = nowMs;
        }
        break;
    case Phase::Receiving:
    case Phase::Done:
        break;
    }
    Tick(nowMs);
}

void HostExchangeEngine::StartReceive()
{
    using Kind = ExchangeAction::Kind;
    Push(Kind::TerminalInput, kTerminalShows);
    Push(Kind::TransferWindow, m_request.transferWindow);
    if (m_request.operation == HostOperation::Fetch)
        Push(Kind::SetProtocol, kZmodem);
    Push(Kind::StartReceive, 0, m_request.file);
    m_phase = Phase::Receiving;
}

void HostExchangeEngine::TurnSpinner(uint64_t nowMs)
{
    while (nowMs >= m_nextTurnAt) {
        Push(ExchangeAction::Kind::Status, 0, m_progressText);
        WaitSpinner::Advance(m_progressText);
        m_nextTurnAt += m_timing.spinnerMs;
    }
}

void HostExchangeEngine::Tick(uint64_t nowMs)
{
    switch (m_phase) {
    case Phase::WaitSender:
        if (m_stopHeld && nowMs >= StopHoldEnds()) {
            SendStopBytes(nowMs);
            break;
        }
        TurnSpinner(nowMs);
        break;
    case Phase::Settling:
        if (m_shellSpoke || QuietWaitOver(nowMs)) {
            Push(ExchangeAction::Kind::TerminalInput, kTerminalShows);
            FinishTransfer();
        }
        break;
    case Phase::Recovering:
        if (QuietWaitOver(nowMs))
            RecoveryStep(nowMs);
        break;
    case Phase::Receiving:
    case Phase::Done:
        break;
    }
}

void HostExchangeEngine::Stop(uint64_t nowMs)
{
    switch (m_phase) {
    case Phase::WaitSender:
        // When the stop's Ctrl-C reaches bash between its fork of a command
        // and the child taking the terminal, bash drops the command and
        // takes the terminal back, the child takes it after all, and bash,
        // now in the background, reads EIO and exits: the user is logged out.
        // Bash writes the command's line end just before that fork, so a
        // Ctrl-C is safe once the line has been quiet for a moment.
        if (!m_stopHeld) {
            m_stopHeld = true;
            m_stopPressedAt = nowMs;
        }
        if (nowMs >= StopHoldEnds())
            SendStopBytes(nowMs);
        break;
    case Phase::Receiving:
        Push(ExchangeAction::Kind::CancelReceive);
        break;
    case Phase::Recovering:
        // A second stop: the user would rather not wait for the shell.
        Push(ExchangeAction::Kind::TerminalInput, kTerminalShows);
        Finish(m_end == ExchangeEnd::Running ? ExchangeEnd::Transferred : m_end);
        break;
    case Phase::Settling:
    case Phase::Done:
        break;
    }
}

uint64_t HostExchangeEngine::StopHoldEnds() const
{
    return std::min(m_lastActivityAt + m_timing.stopHoldMs, m_stopPressedAt + m_timing.longestStopHoldMs);
}

void HostExchangeEngine::SendStopBytes(uint64_t nowMs)
{
    m_stopHeld = false;
    Type(m_request.operation == HostOperation::Post ? std::vector<std::string>{PostStopBytes()} : FetchStopWrites(),
         nowMs);
    m_end = ExchangeEnd::Stopped;
    StartRecovery(nowMs, AfterRecovery::Finish);
}

void HostExchangeEngine::TransferEnded(int status, uint64_t nowMs)
{
    if (m_phase != Phase::Receiving)
        return;
    m_transferStatus = status;
    if (status == 0) {
        m_phase = Phase::Settling;
        Push(ExchangeAction::Kind::TerminalInput, kTerminalToExchange);
        StartQuietWait(nowMs);
    } else {
        // A sender cancelled or failed may linger; the removal waits for the shell.
        StartRecovery(nowMs, AfterRecovery::Removal);
    }
}

void HostExchangeEngine::LineLost(uint64_t)
{
    if (m_phase == Phase::Done)
        return;
    Push(ExchangeAction::Kind::TerminalInput, kTerminalShows);
    Finish(ExchangeEnd::LineLost);
}

void HostExchangeEngine::StartQuietWait(uint64_t nowMs)
{
    m_quietStartedAt = nowMs;
    m_lastByteAt = nowMs;
    m_heardDuringWait = false;
    m_shellSpoke = false;
    m_senderStillThere = false;
}

bool HostExchangeEngine::QuietWaitOver(uint64_t nowMs) const
{
    return nowMs >= m_lastByteAt + m_timing.quietMs || nowMs >= m_quietStartedAt + m_timing.longestQuietMs;
}

void HostExchangeEngine::StartRecovery(uint64_t nowMs, AfterRecovery after)
{
    m_phase = Phase::Recovering;
    m_afterRecovery = after;
    m_probesSent = 0;
    m_shellAnswered = false;
    Push(ExchangeAction::Kind::TerminalInput, kTerminalToExchange);
    Push(ExchangeAction::Kind::Status, 0, kWaitingForShell);
    StartQuietWait(nowMs);
}

// An interrupted program may leave later than the line falls quiet, and one
// that leaves flushes its terminal, throwing away what was typed meanwhile.
// A Ctrl-C the shell answers (with a fresh prompt, any half-typed line
// dropped) shows that it reads again; a program still holding the terminal in
// raw mode answers nothing. That is most often an sz the stop bytes did not
// end (they never hold five CANs in a row), which would wait a minute for us:
// it gets the abort once.
void HostExchangeEngine::RecoveryStep(uint64_t nowMs)
{
    using Kind = ExchangeAction::Kind;
    if (m_probesSent > 0 && m_heardDuringWait)
        m_shellAnswered = true;
    if (m_shellAnswered || m_probesSent >= m_timing.shellProbes) {
        Push(Kind::TerminalInput, kTerminalShows);
        if (m_afterRecovery == AfterRecovery::Removal) {
            FinishTransfer();
        } else {
            Finish(ExchangeEnd::Stopped);
        }
        return;
    }
    if (m_probesSent == 1)
        Push(Kind::Send, 0, ulvport::zmodem::AbortSequence());
    Type({"\x03"}, nowMs);
    ++m_probesSent;
    StartQuietWait(nowMs);
}

void HostExchangeEngine::FinishTransfer()
{
    for (const std::string& line : BuildRemovalLines(m_request.commands, m_request.file))
        Push(ExchangeAction::Kind::Send, 0, line);
    Finish(ExchangeEnd::Transferred);
}

void HostExchangeEngine::Finish(ExchangeEnd end)
{
    m_end = end;
    m_phase = Phase::Done;
}

std::vector<ExchangeAction> HostExchangeEngine::TakeActions()
{
    std::vector<ExchangeAction> actions;
    actions.swap(m_actions);
    return actions;
}

uint64_t HostExchangeEngine::NextDeadline() const
{
    switch (m_phase) {
    case Phase::WaitSender:
        return m_stopHeld ? std::min(m_nextTurnAt, StopHoldEnds()) : m_nextTurnAt;
    case Phase::Settling:
    case Phase::Recovering:
        return std::min(m_lastByteAt + m_timing.quietMs, m_quietStartedAt + m_timing.longestQuietMs);
    case Phase::Receiving:
    case Phase::Done:
        break;
    }
    return kNoDeadline;
}
