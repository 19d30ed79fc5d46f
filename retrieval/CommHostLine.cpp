#include "retrieval/CommHostLine.h"

#include <QCoreApplication>
#include <QString>

#include "app/core/AppState.h"
#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwMdiFrame.h"
#include "framework/MessageBox.h"
#include "ulvport/TermScreenWidget.h"
#include "ulvport/CommInstance.h"

namespace {

constexpr unsigned char kZdle = 24;
// The longest the event loop sleeps between looks at the line: bytes kept
// for the exchange wake nothing by themselves once they are queued.
constexpr int kLongestSleepMs = 20;

}  // namespace

CommHostLine::CommHostLine()
{
    m_clock.start();
    m_deadline.setSingleShot(true);
}

bool CommHostLine::IsPortOpen() { return TheComm().IsPortOpen() != 0 && !TheComm().LineGone(); }

std::string CommHostLine::RecentInput() { return TheComm().RecentInput(); }

bool CommHostLine::HeardFromHost() { return TheComm().HeardSinceOpen(); }

void CommHostLine::FlushQueues() { TheComm().FlushQueues(); }

void CommHostLine::SetTerminalInput(int mode) { TheComm().SetTerminalInput(mode); }

void CommHostLine::SendBytes(const std::string& bytes) { TheComm().SendBytes(bytes); }

uint64_t CommHostLine::NowMs() { return static_cast<uint64_t>(m_clock.elapsed()); }

std::string CommHostLine::TakeInput()
{
    std::string taken;
    unsigned char byte = 0;
    while (TheComm().ReceiveBytes(&byte, 1) == 1) {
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

void CommHostLine::SetTransferWindow(int style) { TheComm().SetTransferWindow(style); }

void CommHostLine::SetProtocol(int protocol) { TheComm().SetProtocol(protocol); }

int CommHostLine::GetProtocol() { return TheComm().GetProtocol(); }

bool CommHostLine::StartReceive(const std::string& name, const ulvport::ReceivePolicy& policy)
{
    return TheComm().StartReceive(name, policy) != 0;
}

void CommHostLine::CancelReceive() { TheComm().CancelTransfer(); }

bool CommHostLine::ReceiveRunning() { return TheComm().IsTransferRunning(); }

int CommHostLine::GetTransferStatus() { return TheComm().GetTransferStatus(); }

void CommHostLine::ShowMessage(const std::string& text) { FwMessageBox(QString::fromStdString(text)); }

void CommHostLine::ShowStatus(const std::string& text) { Frame().SetStatusText(text); }

void CommHostLine::ShowTerminal()
{
    QWidget* widget = &TheComm().Screen();
    while (widget && !qobject_cast<FwChildFrame*>(widget))
        widget = widget->parentWidget();
    auto* frame = qobject_cast<FwChildFrame*>(widget);
    FwApplication* app = FwApp();
    if (!frame || !app || !app->MainFrame())
        return;
    frame->showNormal();
    app->MainFrame()->ActivateChild(frame);
}
