#include "retrieval/core/HostExchange.h"

#include <cstdio>

#include "retrieval/core/CompressedArrival.h"
#include "retrieval/core/FetchProgress.h"
#include "retrieval/core/FetchResult.h"
#include "retrieval/core/HostCommandLines.h"
#include "retrieval/core/HostExchangeEngine.h"
#include "ulvport/core/transfer/TransferEngine.h"

namespace {

enum class ReceiveStart { NotAsked, Started, Failed };

constexpr const char* kDamagedCompressedPage =
    "The page arrived compressed but damaged.\nPlease try again, or turn off Compress Pages on the Host.";

bool UsesCompression(const HostCommandSettings& commands)
{
    return commands.compressPages && commands.program == HostProgram::ulvagent;
}

// What a fetch takes from the sender: the file it asked for (the only one
// that may be continued from a partial copy) and the host's message files,
// into the cache directory. Whatever else the sender offers is skipped.
// A compressed document comes as FILE.gz; a size limit turns a larger offer away.
ulvport::ReceivePolicy FetchPolicy(const ExchangeContext& context, const std::string& cacheDir,
                                   const std::string& file)
{
    ulvport::ReceivePolicy policy;
    policy.directory = cacheDir;
    policy.acceptedNames = {file};
    if (UsesCompression(context.commands))
        policy.acceptedNames.push_back(CompressedNameOf(file));
    for (const std::string& name : HostMessageFiles())
        policy.acceptedNames.push_back(name);
    policy.resumeOnlyName = file;
    policy.largestSize = context.largestFile;
    return policy;
}

// A message box, or a line of the caller's report when it keeps quiet.
void Tell(HostLine& line, const ExchangeContext& context, const std::string& text)
{
    if (context.report)
        context.report->messages.push_back(text);
    else
        line.ShowMessage(text);
}

// Carries out the engine's actions.
ReceiveStart Perform(HostLine& line, const ExchangeContext& context, const std::vector<ExchangeAction>& actions,
                     const std::string& cacheDir)
{
    using Kind = ExchangeAction::Kind;
    ReceiveStart start = ReceiveStart::NotAsked;
    for (const ExchangeAction& action : actions) {
        switch (action.kind) {
        case Kind::FlushQueues: line.FlushQueues(); break;
        case Kind::TerminalInput: line.SetTerminalInput(action.value); break;
        case Kind::Send:
            if (!action.text.empty())
                line.SendBytes(action.text);
            break;
        case Kind::SetProtocol: line.SetProtocol(action.value); break;
        case Kind::TransferWindow: line.SetTransferWindow(action.value); break;
        case Kind::StartReceive:
            start = line.StartReceive(ReceiveNameFor(line.GetProtocol(), action.text),
                                      FetchPolicy(context, cacheDir, action.text))
                        ? ReceiveStart::Started
                        : ReceiveStart::Failed;
            break;
        case Kind::CancelReceive: line.CancelReceive(); break;
        case Kind::Status: line.ShowStatus(action.text); break;
        case Kind::Message: Tell(line, context, action.text); break;
        case Kind::ShowTerminal: line.ShowTerminal(); break;
        }
    }
    return start;
}

// The status bar follows the receive: bytes of the announced size, the rate.
// `ended`: the last count, shown whatever the time.
void ShowReceiveProgress(HostLine& line, FetchProgressMeter& meter, bool ended)
{
    const std::optional<ulvport::TransferProgress> progress = line.ReceiveProgress();
    if (!progress)
        return;
    const std::uint64_t now = line.NowMs();
    const std::optional<std::string> text = ended ? meter.Final(progress->bytesDone, progress->fileSize, now)
                                                  : meter.Update(progress->bytesDone, progress->fileSize, now);
    if (text)
        line.ShowStatus(*text);
}

// Runs the exchange to its end. Stop Transfer is taken from the shared flag
// each time the program has run; it is cleared once passed on, so a second
// press is seen too, and left set at the end when the exchange was stopped.
void Run(HostLine& line, const ExchangeContext& context, HostExchangeEngine& engine, const std::string& cacheDir)
{
    bool stopped = false;
    bool receiveStarted = false;
    FetchProgressMeter meter;
    for (;;) {
        const ReceiveStart start = Perform(line, context, engine.TakeActions(), cacheDir);
        if (engine.Finished())
            break;
        if (start == ReceiveStart::Failed) {
            engine.TransferEnded(ulvport::kTransferFileError, line.NowMs());
            continue;
        }
        if (start == ReceiveStart::Started)
            receiveStarted = true;
        if (engine.Receiving() && receiveStarted && !line.ReceiveRunning()) {
            ShowReceiveProgress(line, meter, true);
            engine.TransferEnded(line.GetTransferStatus(), line.NowMs());
            continue;
        }
        if (engine.Receiving() && receiveStarted)
            ShowReceiveProgress(line, meter, false);
        const std::string bytes = line.AwaitInput(engine.NextDeadline());
        const uint64_t after = line.NowMs();
        if (!bytes.empty())
            engine.Receive(bytes, after);
        if (context.stopRequested) {
            context.stopRequested = false;
            stopped = true;
            engine.Stop(after);
        }
        if (!line.IsPortOpen())
            engine.LineLost(after);
        engine.Tick(after);
    }
    context.progressText = engine.ProgressText();
    if (stopped)
        context.stopRequested = true;
}

int Result(HostLine& line, const ExchangeContext& context, const HostExchangeEngine& engine,
           const std::string& cacheDir, const std::string& file)
{
    if (engine.End() != ExchangeEnd::Transferred)
        return 0;
    if (engine.TransferStatus() == ulvport::kTransferSkippedTooLarge && context.report)
        context.report->skippedTooLarge = true;
    switch (ClassifyTransferStatus(engine.TransferStatus())) {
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
    if (UsesCompression(context.commands) && InflateArrival(cacheDir, file) == ArrivalForm::Damaged) {
        Tell(line, context, kDamagedCompressedPage);
        return 0;
    }
    const FetchResult result = CheckFetchResult(cacheDir, file, program);
    if (!result.message.empty())
        Tell(line, context, result.message);
    return result.arrived ? 1 : 0;
}

ExchangeRequest RequestFor(HostLine& line, const ExchangeContext& context, HostOperation operation)
{
    ExchangeRequest request;
    request.operation = operation;
    request.commands = context.commands;
    request.transferWindow = context.transferWindow;
    request.batchRunning = context.batchRunning;
    request.progressText = context.progressText;
    request.portOpen = line.IsPortOpen();
    if (request.portOpen)
        request.standing = JudgeHostStanding(line.RecentInput(), line.HeardFromHost());
    return request;
}

int Exchange(HostLine& line, const ExchangeContext& context, ExchangeRequest request, const std::string& cacheDir)
{
    const std::string file = request.file;
    // A compressed copy left by an earlier fetch must never stand in for this one.
    if (UsesCompression(context.commands))
        std::remove((cacheDir + "/" + CompressedNameOf(file)).c_str());
    HostExchangeEngine engine(std::move(request), line.NowMs());
    Run(line, context, engine, cacheDir);
    return Result(line, context, engine, cacheDir, file);
}

}  // namespace

int HostFetch(HostLine& line, const ExchangeContext& context, const std::string& cacheDir,
              const std::string& url, const std::string& file)
{
    ExchangeRequest request = RequestFor(line, context, HostOperation::Fetch);
    request.url = url;
    request.file = file;
    return Exchange(line, context, std::move(request), cacheDir);
}

int HostPost(HostLine& line, const ExchangeContext& context, const std::string& cacheDir,
             const std::string& url, const std::string& file, const std::string& data)
{
    std::remove((cacheDir + "/" + file).c_str());
    ExchangeRequest request = RequestFor(line, context, HostOperation::Post);
    request.url = url;
    request.file = file;
    request.data = data;
    return Exchange(line, context, std::move(request), cacheDir);
}
