#include "ulvport/CCommXfr.h"

#include <QCoreApplication>
#include <QTimerEvent>
#include <algorithm>
#include <filesystem>

#include "ulvport/XfrProgressWindow.h"
#include "ulvport/core/transfer/DiskFileStore.h"
#include "ulvport/core/transfer/EngineFactory.h"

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

std::optional<TransferProgress> CCommXfr::CurrentProgress() const
{
    if (!m_engine)
        return m_endProgress;
    return m_engine->Progress();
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
    if (!IsPortOpen()) {
        m_status = kTransferLineLost;
        return false;
    }
    return true;
}

int CCommXfr::StartReceive(const std::string& name, const ReceivePolicy& policy)
{
    return BeginReceive(m_protocol, name, policy, ProgramReadZdleLast(), std::string());
}

int CCommXfr::StartZmodemReceiveAfterHeader(const std::string& headerAfterZdle, const ReceivePolicy& policy)
{
    return BeginReceive(kZmodem, std::string(), policy, true, headerAfterZdle);
}

int CCommXfr::BeginReceive(int protocol, const std::string& name, const ReceivePolicy& policy, bool zdleSeen,
                           const std::string& firstBytes)
{
    if (!CanStart())
        return 0;
    ReceiveRequest request;
    request.protocol = protocol;
    request.name = name;
    request.policy = policy;
    request.zdleAlreadySeen = zdleSeen;
    request.lineBytesPerSecond = LineBytesPerSecond();
    SetLineShape(request.sevenBitLine, request.flowControlLine);
    auto store = std::make_unique<DiskFileStore>(policy.directory.empty() ? CurrentDirectory() : policy.directory);
    std::unique_ptr<TransferEngine> receiver = MakeReceiver(request, *store, Now());
    if (!receiver) {
        m_status = kTransferNotAvailable;
        return 0;
    }
    m_store = std::move(store);
    m_receivedNames.clear();
    int started = Begin(std::move(receiver), "Receiving");
    // What was read before the receiver existed comes first: the header the
    // terminal saw, then the rest of what the program was reading.
    std::string early = firstBytes + TakeReceivedQueue();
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
    SendRequest request;
    request.protocol = m_protocol;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    request.path = error ? path : absolute.string();
    request.lineBytesPerSecond = LineBytesPerSecond();
    SetLineShape(request.sevenBitLine, request.flowControlLine);
    return BeginSend(request, std::make_unique<DiskFileStore>());
}

int CCommXfr::StartHostNamedSend(const std::string& directory)
{
    if (m_protocol != kCompuServeBPlus) {
        m_status = kTransferProtocolError;
        return 0;
    }
    if (!CanStart())
        return 0;
    SendRequest request;
    request.protocol = m_protocol;
    request.lineBytesPerSecond = LineBytesPerSecond();
    SetLineShape(request.sevenBitLine, request.flowControlLine);
    return BeginSend(request, std::make_unique<DiskFileStore>(directory));
}

int CCommXfr::BeginSend(const SendRequest& request, std::unique_ptr<FileStore> store)
{
    std::unique_ptr<TransferEngine> sender = MakeSender(request, *store, Now());
    if (!sender) {
        m_status = kTransferNotAvailable;
        return 0;
    }
    m_store = std::move(store);
    m_receivedNames.clear();
    return Begin(std::move(sender), "Sending");
}

void CCommXfr::SetLineShape(bool& sevenBit, bool& flowControl) const
{
    sevenBit = CurrentLineSettings().dataBits < 8;
    flowControl = GetHandshaking() == static_cast<int>(Handshake::XonXoff) ||
                  GetHandshaking() == static_cast<int>(Handshake::Both);
}

uint32_t CCommXfr::LineBytesPerSecond() const
{
    return static_cast<uint32_t>(std::max(0, CharactersPerSecond(CurrentLineSettings())));
}

int CCommXfr::Begin(std::unique_ptr<TransferEngine> engine, const QString& title)
{
    m_engine = std::move(engine);
    m_endProgress.reset();
    m_goodbyeTail.Expect(0, 0);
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
    ArmDueTick();
    return used;
}

size_t CCommXfr::DropTransferTail(const uint8_t* data, size_t count)
{
    return m_goodbyeTail.Take(data, count, Now());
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
    const bool regular = event->timerId() == m_tick.timerId();
    if (!regular && event->timerId() != m_dueTick.timerId()) {
        CComm::timerEvent(event);
        return;
    }
    m_dueTick.stop();
    if (!m_engine) {
        m_tick.stop();
        return;
    }
    m_engine->NoteUnsent(UnsentOutput(), Now());
    m_engine->Tick(Now());
    PumpOutput();
    if (regular)
        UpdateWindow();
    CheckFinished();
    ArmDueTick();
}

void CCommXfr::ArmDueTick()
{
    const uint64_t due = m_engine ? m_engine->TickDueAtMs() : 0;
    const uint64_t now = Now();
    if (due == 0 || due >= now + kTickMs) {
        m_dueTick.stop();
        return;
    }
    m_dueTick.start(static_cast<int>(due > now ? due - now : 0), Qt::PreciseTimer, this);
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
    m_receivedNames = m_engine->StoredNames();
    // A sender's "OO" comes at once or not at all (its exit flush threw it away).
    constexpr uint64_t kGoodbyeLateMs = 1000;
    m_goodbyeTail.Expect(m_engine->GoodbyeLettersDue(), Now() + kGoodbyeLateMs);
    TransferProgress progress = m_engine->Progress();
    m_endProgress = progress;
    m_engine.reset();
    m_store.reset();
    m_tick.stop();
    m_dueTick.stop();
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
