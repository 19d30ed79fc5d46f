#include "retrieval/CommHostLine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

#include "app/core/AppState.h"
#include "framework/MessageBox.h"
#include "ulvport/CommInstance.h"

CommHostLine::CommHostLine()
{
    m_wake.setInterval(1);
}

bool CommHostLine::IsPortOpen() { return TheComm().IsPortOpen() != 0; }

void CommHostLine::FlushQueues() { TheComm().FlushQueues(); }

void CommHostLine::SetTerminalInput(int mode) { TheComm().SetTerminalInput(mode); }

void CommHostLine::SendBytes(const std::string& bytes)
{
    if (!bytes.empty())
        TheComm().SendBytes(bytes);
}

bool CommHostLine::TakeByte(unsigned char& byte)
{
    unsigned char received = 0;
    if (TheComm().ReceiveBytes(&received, 1) != 1)
        return false;
    byte = received;
    return true;
}

bool CommHostLine::ReceiveByte(unsigned char& byte)
{
    if (TakeByte(byte))
        return true;
    // The line's bytes come in through the event loop: let it run once,
    // waiting at most until the wake timer fires.
    if (!m_wake.isActive())
        m_wake.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return TakeByte(byte);
}

void CommHostLine::PumpEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void CommHostLine::SetTransferWindow(int style) { TheComm().SetTransferWindow(style); }

void CommHostLine::SetProtocol(int protocol) { TheComm().SetProtocol(protocol); }

int CommHostLine::GetProtocol() { return TheComm().GetProtocol(); }

void CommHostLine::StartReceive(const std::string& name)
{
    m_wake.stop();
    TheComm().StartReceive(name);
}

void CommHostLine::WaitTransfer() { TheComm().WaitTransfer(); }

bool CommHostLine::WaitForQuietLine()
{
    constexpr qint64 kQuietMs = 300;
    constexpr qint64 kLongestMs = 3000;
    CommObject& comm = TheComm();
    const int mode = comm.GetTerminalInput();
    comm.SetTerminalInput(kTerminalInputToProgram);
    m_wake.start();
    QElapsedTimer total;
    QElapsedTimer quiet;
    total.start();
    quiet.start();
    unsigned char dropped[256];
    bool arrived = false;
    while (quiet.elapsed() < kQuietMs && total.elapsed() < kLongestMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        while (comm.ReceiveBytes(dropped, sizeof dropped) > 0) {
            arrived = true;
            quiet.restart();
        }
    }
    m_wake.stop();
    comm.SetTerminalInput(mode);
    return arrived;
}

int CommHostLine::GetTransferStatus() { return TheComm().GetTransferStatus(); }

void CommHostLine::ShowMessage(const std::string& text) { FwMessageBox(QString::fromStdString(text)); }

void CommHostLine::ShowStatus(const std::string& text) { Frame().SetStatusText(text); }
