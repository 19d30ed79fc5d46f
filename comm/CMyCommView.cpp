#include "comm/CMyCommView.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeySequence>

#include "framework/Accelerators.h"
#include <QVBoxLayout>

#include "comm/CCommDoc.h"
#include "comm/terminal/StartBanner.h"
#include "comm/terminal/TerminalMenuCommands.h"
#include "framework/FwApplication.h"
#include "framework/FwMdiFrame.h"
#include "resources/CommandIds.h"
#include "comm/terminal/TerminalCommandIds.h"
#include "ulvport/CCommXfrTrm.h"
#include "ulvport/TermScreenWidget.h"
#include "ulvport/XfrProgressWindow.h"

CMyCommView::CMyCommView(const CommContext& context, QWidget* parent)
    : FwView(parent), m_context(context), m_commAlive(&context.comm)
{
    setObjectName("CMyCommView");
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::StrongFocus);
    BindTerminalCommands(*this, m_context);
    AddAccelerators();
    // The terminal's right-button menu runs the menu's own commands.
    connect(&context.comm.Screen(), &ulvport::TermScreenWidget::menuChosen, this, [this](ulvport::TermMenuChoice choice) {
        const int id = choice == ulvport::TermMenuChoice::Copy    ? TermCmd::Copy
                       : choice == ulvport::TermMenuChoice::Paste ? TermCmd::Paste
                                                                  : TermCmd::Clear;
        FwApplication::SendCommandTo(this, id);
    });
}

CMyCommView::~CMyCommView()
{
    if (!m_commAlive)
        return;
    CommObject& comm = m_context.comm;
    comm.SetNotifyCallback([](int) {}); // it answered to this view
    comm.SetAutoZmodemHandler({});
    if (comm.parentWidget() != this)
        return;
    // A transfer window opened while the comm window lived here belongs to
    // our top-level window; the comm object owns it and outlives that window.
    if (QWidget* transferWindow = comm.TransferWindow(); transferWindow && transferWindow->parentWidget()) {
        transferWindow->hide();
        transferWindow->setParent(nullptr);
    }
    m_layout->removeWidget(&comm);
    comm.hide();
    comm.setParent(nullptr);
    comm.setEnabled(true);
}

CCommDoc* CMyCommView::GetDocument() const
{
    return static_cast<CCommDoc*>(Document());
}

void CMyCommView::HostCommWindow()
{
    CommObject& comm = m_context.comm;
    if (comm.parentWidget() != this) {
        comm.setParent(this);
        m_layout->addWidget(&comm);
    }
    comm.setEnabled(true);
    comm.show();
}

void CMyCommView::OnInitialUpdate()
{
    HostCommWindow();
    CommObject& comm = m_context.comm;
    SessionState& session = m_context.session;
    // The program polls the comm object; of its notifications only the end of
    // the line needs an answer.
    comm.SetNotifyCallback([this](int code) {
        if (code == CCommXfrTrm::kNotifyFarEndGone)
            NoteLineEnded("The line has closed: the other end has gone.");
        else if (code == CCommXfrTrm::kNotifyNoCarrier && m_context.session.connected)
            NoteLineEnded("The modem has lost the carrier.");
        else if (code == CCommXfrTrm::kNotifyTransferEnded)
            m_downloads.TransferEnded();
    });
    comm.SetAutoZmodemHandler([this](const std::string& header) { return m_downloads.StartForSender(header); });
    comm.SetYieldCallback([] { QCoreApplication::processEvents(); });
    comm.SetStopQuery([&session] { return session.stopRequested; });
    if (FwApplication* app = FwApp())
        comm.SetOwnerWindow(app->MainFrame());
    comm.SetEmulation(CCommXfrTrm::kEmulationAnsi);
    ApplyTerminalFont();

    const AppSettings& settings = m_context.settings;
    comm.SetEmulatorOption(CCommXfrTrm::kOptionScrollback, 100);
    comm.SetEmulation(settings.terminalEmulation);
    comm.SetColorMode(settings.terminalColors);
    comm.SetProtocol(CCommXfr::kZmodem);
    comm.SetEmulatorOption(CCommXfrTrm::kOptionBackspace, 2);
    comm.SetEmulatorOption(CCommXfrTrm::kOptionCursor, 3);
    comm.SetAutoZmodemReceive(settings.autoZmodemReceive);

    comm.DisplayText(TerminalStartBanner());

    comm.SetModemType(settings.modemType);
    comm.SetPortsFile(session.HomeFile("ports"));
    comm.SetPortNumber(settings.portNumber);
    comm.SetPortOpen(1); // a missing line is not an error yet: the user sets the port up
    comm.SetLineSettings(settings.portSpeed + "," + settings.portFraming);
    comm.SetHandshaking(settings.handshaking);
}

void CMyCommView::NoteLineEnded(const char* what)
{
    m_context.session.connected = false;
    m_context.comm.DisplayText(std::string("\r\n*** ") + what + " Dial again or use Com Port Setup to reopen it.\r\n");
    m_context.frame.SetStatusText(what);
}

void CMyCommView::OnActivateView(bool activate)
{
    if (!activate)
        return;
    // The frame's terminal layout hides the address list, repaints the bar
    // and maximises the active child.
    m_context.frame.ShowToolbarLayout(FrameServices::ToolbarLayout::TerminalView);
    FocusCommWindow();
    m_context.session.terminalActive = true;
}

bool CMyCommView::CanCloseFrame()
{
    CCommDoc* document = GetDocument();
    return document ? document->CanCloseFrame() : false;
}

void CMyCommView::ApplyTerminalFont()
{
    if (CCommDoc* document = GetDocument())
        m_context.comm.SetTerminalFont(document->TerminalFont());
}

void CMyCommView::FocusCommWindow()
{
    CommObject& comm = m_context.comm;
    if (comm.parentWidget() == this)
        comm.TakeKeyboard();
}

void CMyCommView::focusInEvent(QFocusEvent* event)
{
    FwView::focusInEvent(event);
    FocusCommWindow();
}

void CMyCommView::AddAccelerators()
{
    const std::pair<const char*, int> kAccelerators[] = {
        {"Alt+C", TermCmd::Copy}, {"Alt+V", TermCmd::Paste}, {"Alt+B", Cmd::NextWindow}};
    for (const auto& [keys, id] : kAccelerators)
        AddAccelerator(this, QKeySequence(keys), id);
}
