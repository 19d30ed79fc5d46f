#include "retrieval/core/HostExchange.h"

#include <cstdio>

#include "retrieval/core/FetchResult.h"
#include "retrieval/core/HostCommandLines.h"
#include "retrieval/core/WaitSpinner.h"
#include "ulvport/core/transfer/ZmodemWire.h"

namespace {

constexpr unsigned char kZdle = 24;  // starts every ZMODEM header of the sender

void Tell(HostLine& line, HostFailure failure, HostOperation operation, const ExchangeContext& context)
{
    if (auto message = HostFailureMessage(failure, operation, context.batchRunning))
        line.ShowMessage(*message);
}

void SendAll(HostLine& line, const std::vector<std::string>& writes)
{
    for (const std::string& bytes : writes)
        line.SendBytes(bytes);
}

constexpr int kShellProbes = 10;

// After a stop or a failed transfer: an interrupted program may leave later
// than the line falls quiet, and one that leaves flushes its terminal,
// throwing away what was typed meanwhile, or a part of a line. A Ctrl-C the
// shell answers (with a fresh prompt, any half-typed line dropped) shows that
// it reads again; a program still holding the terminal in raw mode answers
// nothing. That is most often an sz the stop bytes did not end (they never
// hold five CANs in a row), which would wait a minute for us: it gets the
// abort once.
void AwaitShell(HostLine& line)
{
    line.WaitForQuietLine();
    for (int probe = 0; probe < kShellProbes; ++probe) {
        line.SendBytes("\x03");
        if (line.WaitForQuietLine())
            return;
        if (probe == 0)
            line.SendBytes(ulvport::zmodem::AbortSequence());
    }
}

// Reads until the sender's first ZDLE; false when a stop came first (after
// `stop` has been sent). No time limit: a host that never answers waits for
// Stop Transfer.
bool WaitForSender(HostLine& line, const ExchangeContext& context, const std::vector<std::string>& stop)
{
    unsigned char last = 0;
    line.ReceiveByte(last);
    WaitSpinner spinner;
    WaitSpinner::Begin(context.progressText);
    while (last != kZdle) {
        line.PumpEvents();
        if (context.stopRequested) {
            SendAll(line, stop);
            AwaitShell(line);
            line.SetTerminalInput(kTerminalInputNormal);
            return false;
        }
        line.ReceiveByte(last);
        if (spinner.Poll()) {
            line.ShowStatus(context.progressText);
            WaitSpinner::Advance(context.progressText);
        }
    }
    return true;
}

// A sender that finished leaves at once; one cancelled or failed may linger.
void LetSenderLeave(HostLine& line, int status)
{
    if (status == 0)
        line.WaitForQuietLine();
    else
        AwaitShell(line);
}

// The terminal gets the line back and the transfer window its style.
void PrepareReceive(HostLine& line, const ExchangeContext& context)
{
    line.SetTerminalInput(kTerminalInputNormal);
    line.SetTransferWindow(context.transferWindow);
}

// Receives (with ZMODEM the name comes from the sender) and gives the status.
int Receive(HostLine& line, const std::string& file)
{
    line.StartReceive(ReceiveNameFor(line.GetProtocol(), file));
    line.WaitTransfer();
    return line.GetTransferStatus();
}

int Result(HostLine& line, const ExchangeContext& context, int status, const std::string& cacheDir,
           const std::string& file)
{
    switch (ClassifyTransferStatus(status)) {
    case TransferVerdict::Cancelled:
        context.stopRequested = true;
        return 0;
    case TransferVerdict::Failed:
        return 0;
    case TransferVerdict::CheckFile:
        break;
    }
    // A fetch without a host program was refused before anything was typed.
    const HostProgram program = context.commands.program.value_or(HostProgram::lynx);
    const FetchResult result = CheckFetchResult(cacheDir, file, program);
    if (!result.message.empty())
        line.ShowMessage(result.message);
    return result.arrived ? 1 : 0;
}

}  // namespace

int HostFetch(HostLine& line, const ExchangeContext& context, const std::string& cacheDir,
              const std::string& url, const std::string& file)
{
    if (!line.IsPortOpen()) {
        Tell(line, HostFailure::NotConnected, HostOperation::Fetch, context);
        return 0;
    }
    const HostCommandSettings& settings = context.commands;
    const HostCommand command = BuildFetchCommand(settings, url, file);
    if (!command.ok()) {
        Tell(line, *command.refusal, HostOperation::Fetch, context);
        return 0;
    }
    line.FlushQueues();
    line.SetTerminalInput(kTerminalInputToProgram);
    SendAll(line, command.writes);
    if (!WaitForSender(line, context, FetchStopWrites()))
        return 0;
    PrepareReceive(line, context);
    line.SetProtocol(kProtocolZmodem);
    const int status = Receive(line, file);
    LetSenderLeave(line, status);
    SendAll(line, BuildRemovalLines(settings, file));
    return Result(line, context, status, cacheDir, file);
}

int HostPost(HostLine& line, const ExchangeContext& context, const std::string& cacheDir,
             const std::string& url, const std::string& file, const std::string& data)
{
    std::remove((cacheDir + "/" + file).c_str());
    if (!line.IsPortOpen()) {
        Tell(line, HostFailure::NotConnected, HostOperation::Post, context);
        return 0;
    }
    const HostCommand command = BuildPostCommand(context.commands, url, file, data);
    if (!command.ok()) {
        Tell(line, *command.refusal, HostOperation::Post, context);
        return 0;
    }
    line.FlushQueues();
    line.SetProtocol(kProtocolZmodem);
    SendAll(line, command.writes);
    line.SetTerminalInput(kTerminalInputToProgram);
    if (!WaitForSender(line, context, {PostStopBytes()}))
        return 0;
    PrepareReceive(line, context);
    const int status = Receive(line, file);
    LetSenderLeave(line, status);
    return Result(line, context, status, cacheDir, file);
}
