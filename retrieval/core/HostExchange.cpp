#include "retrieval/core/HostExchange.h"

#include <cstdio>

#include "retrieval/core/FetchResult.h"
#include "retrieval/core/HostCommandLines.h"
#include "retrieval/core/WaitSpinner.h"

namespace {

constexpr unsigned char kZdle = 24;  // starts every ZMODEM header of the sender

void Tell(HostLine& line, HostFailure failure, HostOperation operation, const AppState& app)
{
    if (auto message = HostFailureMessage(failure, operation, app.batchRunning))
        line.ShowMessage(*message);
}

void SendAll(HostLine& line, const std::vector<std::string>& writes)
{
    for (const std::string& bytes : writes)
        line.SendBytes(bytes);
}

// Reads until the sender's first ZDLE; false when a stop came first (after
// `stop` has been sent). No time limit: a host that never answers waits for
// Stop Transfer.
bool WaitForSender(HostLine& line, AppState& app, const std::vector<std::string>& stop)
{
    unsigned char last = 0;
    line.ReceiveByte(last);
    WaitSpinner spinner;
    WaitSpinner::Begin(app.progressText);
    while (last != kZdle) {
        line.PumpEvents();
        if (app.stopRequested) {
            SendAll(line, stop);
            // Let the interrupted programs finish leaving: one that exits
            // flushes its terminal and would swallow the next line we type.
            line.WaitForQuietLine();
            line.SetTerminalInput(kTerminalInputNormal);
            return false;
        }
        line.ReceiveByte(last);
        if (spinner.Poll()) {
            line.ShowStatus(app.progressText);
            WaitSpinner::Advance(app.progressText);
        }
    }
    return true;
}

// The terminal gets the line back and the transfer window its style.
void PrepareReceive(HostLine& line, const AppState& app)
{
    line.SetTerminalInput(kTerminalInputNormal);
    line.SetTransferWindow(app.settings.transferDialog);
}

// Receives (with ZMODEM the name comes from the sender) and gives the status.
int Receive(HostLine& line, const std::string& file)
{
    line.StartReceive(ReceiveNameFor(line.GetProtocol(), file));
    line.WaitTransfer();
    return line.GetTransferStatus();
}

int Result(HostLine& line, AppState& app, int status, const std::string& cacheDir, const std::string& file)
{
    switch (ClassifyTransferStatus(status)) {
    case TransferVerdict::Cancelled:
        app.stopRequested = true;
        return 0;
    case TransferVerdict::Failed:
        return 0;
    case TransferVerdict::CheckFile:
        break;
    }
    const FetchResult result = CheckFetchResult(cacheDir, file, app.settings.hostProgram);
    if (!result.message.empty())
        line.ShowMessage(result.message);
    return result.arrived ? 1 : 0;
}

}  // namespace

int HostFetch(HostLine& line, AppState& app, const std::string& cacheDir, const std::string& url,
              const std::string& file)
{
    if (!line.IsPortOpen()) {
        Tell(line, HostFailure::NotConnected, HostOperation::Fetch, app);
        return 0;
    }
    const HostCommandSettings settings = HostSettingsFrom(app.settings);
    const HostCommand command = BuildFetchCommand(settings, url, file);
    if (!command.ok()) {
        Tell(line, *command.refusal, HostOperation::Fetch, app);
        return 0;
    }
    line.FlushQueues();
    line.SetTerminalInput(kTerminalInputToProgram);
    SendAll(line, command.writes);
    if (!WaitForSender(line, app, FetchStopWrites()))
        return 0;
    PrepareReceive(line, app);
    line.SetProtocol(kProtocolZmodem);
    const int status = Receive(line, file);
    line.WaitForQuietLine();
    SendAll(line, BuildRemovalLines(settings, file));
    return Result(line, app, status, cacheDir, file);
}

int HostPost(HostLine& line, AppState& app, const std::string& cacheDir, const std::string& url,
             const std::string& file, const std::string& data)
{
    std::remove((cacheDir + "/" + file).c_str());
    if (!line.IsPortOpen()) {
        Tell(line, HostFailure::NotConnected, HostOperation::Post, app);
        return 0;
    }
    const HostCommand command = BuildPostCommand(HostSettingsFrom(app.settings), url, file, data);
    if (!command.ok()) {
        Tell(line, *command.refusal, HostOperation::Post, app);
        return 0;
    }
    line.FlushQueues();
    line.SetProtocol(kProtocolZmodem);
    SendAll(line, command.writes);
    line.SetTerminalInput(kTerminalInputToProgram);
    if (!WaitForSender(line, app, {PostStopBytes()}))
        return 0;
    PrepareReceive(line, app);
    const int status = Receive(line, file);
    line.WaitForQuietLine();
    return Result(line, app, status, cacheDir, file);
}
