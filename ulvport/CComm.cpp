#include "ulvport/CComm.h"

#include <QSocketNotifier>
#include <QTimer>

#include "ulvport/core/line/LineFactory.h"
#include "ulvport/core/line/PortsFile.h"

namespace {

constexpr size_t kMaxKeptInput = 1024 * 1024;     // input nobody reads is cut here
constexpr size_t kMaxQueuedOutput = 8 * 1024 * 1024;
constexpr uint8_t kZdle = 24;
constexpr int kCarrierLookMs = 1000;

} // namespace

CComm::CComm(QWidget* parent) : QWidget(parent), m_carrierTimer(new QTimer(this))
{
    setObjectName("SaxCommObject");
    m_carrierTimer->setInterval(kCarrierLookMs);
    connect(m_carrierTimer, &QTimer::timeout, this, &CComm::WatchCarrier);
}

CComm::~CComm()
{
    CloseLine();
}

std::string CComm::PortsFile() const { return m_portsFile; }

void CComm::SetPortNumber(int port)
{
    if (port >= 1 && port <= 99)
        m_portNumber = port;
}

int CComm::SetPortOpen(int open)
{
    if (!open) {
        CloseLine();
        return 1;
    }
    if (m_line && !m_lineGone)
        return 1;
    // A line whose far end went away is opened anew (an exec: program started again).
    if (m_line)
        CloseLine();
    std::unique_ptr<ulvport::ByteLine> line =
        ulvport::OpenLine(ulvport::LineAddressForPort(PortsFile(), m_portNumber));
    if (!line)
        return 0;
    // A pseudo-terminal or socket takes no framing; that is no reason to fail.
    line->Configure(m_settings);
    line->SetHandshake(m_handshake);
    m_line = std::move(line);
    m_lineGone = false;
    m_recent.clear();
    m_heardSinceOpen = false;
    m_carrierWatch.Reset();
    m_carrierTimer->start();
    m_readNotifier = new QSocketNotifier(m_line->PollFd(), QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &CComm::OnReadable);
    m_writeNotifier = new QSocketNotifier(m_line->PollFd(), QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &CComm::OnWritable);
    OnLineOpened();
    return 1;
}

void CComm::CloseLine()
{
    m_carrierTimer->stop();
    delete m_readNotifier;
    delete m_writeNotifier;
    m_readNotifier = nullptr;
    m_writeNotifier = nullptr;
    bool wasOpen = m_line != nullptr;
    m_line.reset();
    m_output.clear();
    if (wasOpen && !m_lineGone) {
        m_lineGone = true;
        OnLineGone();
    }
}

void CComm::WatchCarrier()
{
    if (m_line && !m_lineGone && m_carrierWatch.Sample(m_line->CarrierDetected()))
        OnFarEndGone();
}

int CComm::IsCarrierDetected()
{
    return m_line && !m_lineGone && m_line->CarrierDetected() ? 1 : 0;
}

int CComm::SetLineSettings(const std::string& text)
{
    std::optional<ulvport::LineSettings> parsed = ulvport::ParseLineSettings(text, m_settings);
    if (!parsed)
        return 0;
    m_settings = *parsed;
    if (m_line)
        m_line->Configure(m_settings);
    return 1;
}

std::string CComm::GetLineSettings() const
{
    return ulvport::FormatLineSettings(m_settings);
}

void CComm::SetHandshaking(int index)
{
    if (index < 0 || index > 3)
        return;
    m_handshake = static_cast<ulvport::Handshake>(index);
    if (m_line)
        m_line->SetHandshake(m_handshake);
}

int CComm::SetBreak(int on)
{
    return m_line && m_line->SetBreak(on != 0) ? 1 : 0;
}

void CComm::FlushQueues()
{
    m_received.clear();
    m_output.clear();
    m_programReadZdle = false;
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
    if (m_line)
        m_line->DiscardQueues();
}

int CComm::SendBytes(const void* data, size_t count)
{
    if (!m_line || m_lineGone)
        return 0;
    size_t room = kMaxQueuedOutput - std::min(kMaxQueuedOutput, m_output.size());
    count = std::min(count, room);
    m_output.append(static_cast<const char*>(data), count);
    FlushOutput();
    return static_cast<int>(count);
}

void CComm::FlushOutput()
{
    while (m_line && !m_output.empty()) {
        long written = m_line->Write(reinterpret_cast<const uint8_t*>(m_output.data()), m_output.size());
        if (written < 0) {  // the line is gone; what was queued cannot go anywhere
            m_output.clear();
            break;
        }
        if (written == 0)
            break;
        m_output.erase(0, static_cast<size_t>(written));
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_output.empty());
}

void CComm::OnWritable()
{
    FlushOutput();
    if (m_output.size() < kOutputLowWater)
        OnOutputRoom();
}

size_t CComm::UnsentOutput() const
{
    return m_output.size() + (m_line ? m_line->QueuedOutput() : 0);
}

int CComm::ReceiveBytes(void* buffer, size_t max)
{
    // The program's wait loop may read without running the event loop.
    if (m_received.empty() && m_terminalInput == kInputToProgram && !TransferOwnsInput())
        ReadFromLine();
    size_t count = std::min(max, m_received.size());
    if (count == 0)
        return 0;
    m_received.copy(static_cast<char*>(buffer), count);
    m_received.erase(0, count);
    m_programReadZdle = static_cast<uint8_t>(static_cast<char*>(buffer)[count - 1]) == kZdle;
    return static_cast<int>(count);
}

std::string CComm::TakeReceivedQueue()
{
    std::string kept;
    kept.swap(m_received);
    return kept;
}

void CComm::SetTerminalInput(int mode)
{
    m_terminalInput = mode;
    // Bytes kept while the program read them go to the terminal later, unless a
    // transfer started at once takes them (the rest of a ZMODEM header).
    if (mode != kInputToProgram && !m_received.empty())
        QTimer::singleShot(0, this, &CComm::DeliverKeptToTerminal);
}

void CComm::DeliverKeptToTerminal()
{
    if (m_terminalInput == kInputToProgram || TransferOwnsInput() || m_received.empty())
        return;
    std::string kept = TakeReceivedQueue();
    m_programReadZdle = false;
    DeliverToTerminal(reinterpret_cast<const uint8_t*>(kept.data()), kept.size());
}

void CComm::OnReadable()
{
    ReadFromLine();
}

void CComm::ReadFromLine()
{
    if (!m_line || m_lineGone)
        return;
    // A few reads per wake-up: a fast line fills the buffer faster than the
    // event loop comes round.
    for (int round = 0; round < 8 && m_line && !m_lineGone; ++round) {
        uint8_t buffer[16384];
        long n = m_line->Read(buffer, sizeof buffer);
        if (n < 0) {
            // End of file or EIO: stop watching, or the notifier fires for ever.
            m_lineGone = true;
            if (m_readNotifier)
                m_readNotifier->setEnabled(false);
            OnLineGone();
            if (m_carrierWatch.LineEnded())
                OnFarEndGone();
            return;
        }
        if (n == 0)
            return;
        NoteRecent(buffer, static_cast<size_t>(n));
        RouteReceived(buffer, static_cast<size_t>(n));
        if (m_terminalInput == kInputToProgram && !TransferOwnsInput())
            return;  // the program reads at its own pace
    }
}

void CComm::NoteRecent(const uint8_t* data, size_t count)
{
    constexpr size_t kRecentKept = 512;
    m_heardSinceOpen = true;
    m_recent.append(reinterpret_cast<const char*>(data), count);
    if (m_recent.size() > kRecentKept)
        m_recent.erase(0, m_recent.size() - kRecentKept);
}

void CComm::RouteReceived(const uint8_t* data, size_t count)
{
    if (TransferOwnsInput()) {
        size_t used = DeliverToTransfer(data, count);
        data += used;
        count -= used;
        if (count == 0)
            return;
    }
    const size_t tail = DropTransferTail(data, count);
    data += tail;
    count -= tail;
    if (count == 0)
        return;
    if (m_terminalInput == kInputToProgram) {
        KeepForProgram(data, count);
        return;
    }
    if (!m_received.empty())
        DeliverKeptToTerminal();
    m_programReadZdle = false;
    DeliverToTerminal(data, count);
}

void CComm::KeepForProgram(const uint8_t* data, size_t count)
{
    size_t room = kMaxKeptInput - std::min(kMaxKeptInput, m_received.size());
    m_received.append(reinterpret_cast<const char*>(data), std::min(count, room));
}

void CComm::DeliverToTerminal(const uint8_t* data, size_t count)
{
    KeepForProgram(data, count);
}
