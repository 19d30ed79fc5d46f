#include "retrieval/CommHostLine.h"

#include <QCoreApplication>
#include <QString>

#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwMdiFrame.h"
#include "framework/MessageBox.h"
#include "state/core/FrameServices.h"
#include "ulvport/CCommXfrTrm.h"
#include "ulvport/TermScreenWidget.h"

namespace {

constexpr unsigned char kZdle = 24;
// The longest the event loop sleeps between looks at the line: bytes kept
// for the exchange wake nothing by themselves once they are queued.
constexpr int kLongestSleepMs = 20;

}  // namespace

CommHostLine::CommHostLine(CommObject& comm, FrameServices& frame) : m_comm(comm), m_frame(frame)
{
    m_clock.start();
    m_deadline.setSingleShot(true);
}

bool CommHostLine::IsPortOpen() { return m_comm.IsPortOpen() != 0 && !m_comm.LineGone(); }

std::string CommHostLine::RecentInput() { return m_comm.RecentInput(); }

bool CommHostLine::HeardFromHost() { return m_comm.HeardSinceOpen(); }

void CommHostLine::FlushQueues() { m_comm.FlushQueues(); }

void CommHostLine::SetTerminalInput(int mode) { m_comm.SetTerminalInput(mode); }

void CommHostLine::SendBytes(const std::string& bytes) { m_comm.SendBytes(bytes); }

uint64_t CommHostLine::NowMs() { return static_cast<uint64_t>(m_clock.elapsed()); }

std::string CommHostLine::TakeInput()
{
    std::string taken;
    unsigned char byte = 0;
    while (m_comm.ReceiveBytes(&byte, 1) == 1) {
        taken += static_cast<char>(byte);
        if (byte == kZdle)
            break;
    }
    return taken;
}

std::string CommHostLine::AwaitInput(uint64_t deadlineMs)
{
    std::string taken = TakeInput();
    if (!taken.empty())
        return taken;
    const uint64_t now = NowMs();
    const uint64_t wait = deadlineMs > now ? deadlineMs - now : 0;
    m_deadline.start(static_cast<int>(std::min<uint64_t>(wait, kLongestSleepMs)));
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return TakeInput();
}

void CommHostLine::SetTransferWindow(int style) { m_comm.SetTransferWindow(style); }

void CommHostLine::SetProtocol(int protocol) { m_comm.SetProtocol(protocol); }

int CommHostLine::GetProtocol() { return m_comm.GetProtocol(); }

bool CommHostLine::StartReceive(const std::string& name, const ulvport::ReceivePolicy& policy)
{
    return m_comm.StartReceive(name, policy) != 0;
}

void CommHostLine::CancelReceive() { m_comm.CancelTransfer(); }

bool CommHostLine::ReceiveRunning() { return m_comm.IsTransferRunning(); }

int CommHostLine::GetTransferStatus() { return m_comm.GetTransferStatus(); }

std::optional<ulvport::TransferProgress> CommHostLine::ReceiveProgress() { return m_comm.CurrentProgress(); }

void CommHostLine::ShowMessage(const std::string& text) { FwMessageBox(QString::fromStdString(text)); }

void CommHostLine::ShowStatus(const std::string& text) { m_frame.SetStatusText(text); }

void CommHostLine::ShowTerminal()
{
    QWidget* widget = &m_comm.Screen();
    while (widget && !qobject_cast<FwChildFrame*>(widget))
        widget = widget->parentWidget();
    auto* frame = qobject_cast<FwChildFrame*>(widget);
    FwApplication* app = FwApp();
    if (!frame || !app || !app->MainFrame())
        return;
    frame->showNormal();
    app->MainFrame()->ActivateChild(frame);
}
