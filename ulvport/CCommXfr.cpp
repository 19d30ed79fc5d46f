#include "ulvport/CCommXfr.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <algorithm>
#include <filesystem>

#include "ulvport/XfrProgressWindow.h"
#include "ulvport/core/transfer/BPlusTerminal.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/ZmodemReceiver.h"
#include "ulvport/core/transfer/ZmodemSender.h"

using namespace ulvport;

namespace {

constexpr int kTickMs = 50;
constexpr size_t kOutputChunk = 16 * 1024;

std::string CurrentDirectory()
{
    std::error_code error;
    std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string() : here.string();
}

} // namespace

CCommXfr::CCommXfr(QWidget* parent) : CComm(parent)
{
    m_clock.start();
}

XfrProgressWindow* CCommXfr::TransferWindow() const
{
    return m_window.data();
}

CCommXfr::~CCommXfr()
{
    // Whatever is left is abandoned; the engine's destructor removes a partial file.
    m_engine.reset();
    delete m_window.data();
}

void CCommXfr::SetProtocol(int protocol)
{
    if (protocol >= kXmodemChecksum && protocol <= kCompuServeBPlus)
        m_protocol = protocol;
}

void CCommXfr::SetTransferWindow(int style)
{
    if (style == kWindowNone || style == kWindowComprehensive || style == kWindowSimple)
        m_windowStyle = style;
}

bool CCommXfr::CanStart()
{
    if (m_engine)
        return false;  // one transfer at a time; the running one keeps its status
    if (m_protocol != kZmodem && m_protocol != kCompuServeBPlus) {
        m_status = kTransferNotAvailable;
        return false;
    }
    if (!IsPortOpen()) {
        m_status = kTransferLineLost;
        return false;
    }
    return true;
}

int CCommXfr::StartReceive(const std::string& name, const ReceivePolicy& policy)
{
    if (!CanStart())
        return 0;
    if (m_protocol == kCompuServeBPlus)
        return StartBPlus(name, policy, policy.directory.empty() ? CurrentDirectory() : policy.directory);
    zmodem::ReceiverOptions options;
    options.firstFileName = name;
    options.policy = policy;
    options.zdleAlreadySeen = ProgramReadZdleLast();
    options.timing.lineBytesPerSecond = LineBytesPerSecond();
    m_store = std::make_unique<DiskFileStore>(policy.directory.empty() ? CurrentDirectory() : policy.directory);
    m_receivedNames.clear();
    auto receiver = std::make_unique<zmodem::ZmodemReceiver>(*m_store, options, Now());
    int started = Begin(std::move(receiver), "Receiving");
    // The rest of the header the program was reading is still queued: it comes first.
    std::string early = TakeReceivedQueue();
    if (!early.empty())
        RouteReceived(reinterpret_cast<const uint8_t*>(early.data()), early.size());
    return started;
}

int CCommXfr::StartSend(const std::string& path)
{
    if (m_protocol == kCompuServeBPlus)
        return StartHostNamedSend(path.empty() ? CurrentDirectory() : path);
    if (!CanStart())
        return 0;
    zmodem::SenderOptions options;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    options.paths = {error ? path : absolute.string()};
    options.timing.lineBytesPerSecond = LineBytesPerSecond();
    m_store = std::make_unique<DiskFileStore>();
    return Begin(std::make_unique<zmodem::ZmodemSender>(*m_store, options, Now()), "Sending");
}

int CCommXfr::StartHostNamedSend(const std::string& directory)
{
    if (m_protocol != kCompuServeBPlus) {
        m_status = kTransferProtocolError;
        return 0;
    }
    if (!CanStart())
        return 0;
    return StartBPlus(std::nullopt, ReceivePolicy{}, directory);
}

int CCommXfr::StartBPlus(std::optional<std::string> downloadName, const ReceivePolicy& policy,
                         const std::string& directory)
{
    bplus::TerminalOptions options;
    options.role = downloadName ? bplus::TerminalOptions::Role::Download : bplus::TerminalOptions::Role::Upload;
    options.fileName = downloadName.value_or(std::string());
    options.policy = policy;
    options.timing.lineBytesPerSecond = LineBytesPerSecond();
    m_store = std::make_unique<DiskFileStore>(directory);
    m_receivedNames.clear();
    return Begin(std::make_unique<bplus::BPlusTerminal>(*m_store, options, Now()),
                 downloadName ? "Receiving" : "Sending");
}

uint32_t CCommXfr::LineBytesPerSecond() const
{
    return static_cast<uint32_t>(std::max(0, CharactersPerSecond(CurrentLineSettings())));
}

int CCommXfr::Begin(std::unique_ptr<TransferEngine> engine, const QString& title)
{
    m_engine = std::move(engine);
    m_status = kTransferRunning;
    m_startedAt = Now();
    m_tick.start(kTickMs, this);
    delete m_window.data();
    if (m_windowStyle != kWindowNone) {
        auto style = m_windowStyle == kWindowSimple ? XfrProgressWindow::Style::Simple
                                                    : XfrProgressWindow::Style::Comprehensive;
        m_window = new XfrProgressWindow(
            style, title, [this] { CancelTransfer(kTransferCancelledByUser); }, window());
        m_window->show();
    }
    OnTransferStateChanged();
    PumpOutput();
    return 1;
}

size_t CCommXfr::DeliverToTransfer(const uint8_t* data, size_t count)
{
    if (!m_engine)
        return 0;
    size_t used = m_engine->Receive(data, count, Now());
    PumpOutput();
    CheckFinished();
    return used;
}

void CCommXfr::PumpOutput()
{
    if (!m_engine)
        return;
    while (PendingOutput() < kOutputLowWater) {
        std::string chunk = m_engine->TakeOutput(kOutputChunk, Now());
        if (chunk.empty())
            break;
        SendBytes(chunk);
    }
    m_engine->NoteUnsent(UnsentOutput(), Now());
}

void CCommXfr::OnOutputRoom()
{
    PumpOutput();
    CheckFinished();
}

void CCommXfr::OnLineGone()
{
    if (!m_engine)
        return;
    m_engine->LineLost(Now());
    CheckFinished();
}

void CCommXfr::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_tick.timerId()) {
        CComm::timerEvent(event);
        return;
    }
    if (!m_engine) {
        m_tick.stop();
        return;
    }
    m_engine->NoteUnsent(UnsentOutput(), Now());
    m_engine->Tick(Now());
    PumpOutput();
    UpdateWindow();
    CheckFinished();
}

void CCommXfr::UpdateWindow()
{
    if (m_window && m_engine)
        m_window->ShowProgress(m_engine->Progress(), (Now() - m_startedAt) / 1000.0);
}

void CCommXfr::CancelTransfer(int status)
{
    if (!m_engine)
        return;
    m_engine->Cancel(status == kTransferCancelledByUser ? kTransferCancelledByUser : kTransferCancelledByProgram,
                     Now());
    PumpOutput();
    CheckFinished();
}

void CCommXfr::CheckFinished()
{
    if (!m_engine || !m_engine->Finished())
        return;
    // The last bytes (an "OO", a cancel sequence) still go out.
    for (std::string rest = m_engine->TakeOutput(kOutputChunk, Now()); !rest.empty();
         rest = m_engine->TakeOutput(kOutputChunk, Now()))
        SendBytes(rest);
    m_status = m_engine->Status();
    if (auto* receiver = dynamic_cast<zmodem::ZmodemReceiver*>(m_engine.get()))
        m_receivedNames = receiver->StoredNames();
    if (auto* terminal = dynamic_cast<bplus::BPlusTerminal*>(m_engine.get()))
        m_receivedNames = terminal->StoredNames();
    TransferProgress progress = m_engine->Progress();
    m_engine.reset();
    m_store.reset();
    m_tick.stop();
    if (m_window) {
        m_window->ShowProgress(progress, (Now() - m_startedAt) / 1000.0);
        if (m_status == kTransferSuccess || m_windowStyle == kWindowSimple)
            delete m_window.data();
        else
            m_window->ShowResult(m_status, progress);
    }
    OnTransferStateChanged();
}

int CCommXfr::WaitTransfer()
{
    while (m_engine) {
        if (m_stopQuery && m_stopQuery())
            CancelTransfer(kTransferCancelledByProgram);
        if (!m_engine)
            break;
        // Sleeps until something happens; the transfer's timer wakes it at
        // least every tick. (With a time limit, processEvents would not wait
        // at all and this loop would spin.)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return m_status;
}
