#include "comm/dialer/DialingDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "resources/CommandIds.h"
#include "ulvport/CCommXfrTrm.h"

using dialer::Step;

DialingDialog::DialingDialog(const CommContext& context, const std::string& number, QWidget* parent)
    : FwDialog(parent),
      m_context(context),
      m_machine(context.settings, number),
      m_timers([this](int id) { OnTimer(id); }, this),
      m_firstLine(new QLabel("Dialing ...", this)),
      m_status(new QLabel("Status:", this)),
      m_redial(new QPushButton("Redial", this))
{
    setWindowTitle("Dialing ... ...");
    m_firstLine->setProperty("controlId", 225);
    m_status->setProperty("controlId", 226);
    m_redial->setProperty("controlId", kRedialId);
    m_redial->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_redial, QDialogButtonBox::ActionRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    connect(m_redial, &QPushButton::clicked, this, &DialingDialog::OnRedial);
    connect(buttons, &QDialogButtonBox::rejected, this, &DialingDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_firstLine);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    setMinimumWidth(320);

    m_context.comm.SetPortNumber(m_context.settings.portNumber);
    m_context.session.connected = false;
    Run(m_machine.Open());
}

void DialingDialog::OnRedial()
{
    m_redial->setEnabled(false);
    CommObject& comm = m_context.comm;
    comm.SetPortNumber(m_context.settings.portNumber);
    Run(m_machine.Redial(comm.SetPortOpen(1) != 0));
}

void DialingDialog::OnTimer(int id)
{
    if (id != TimerId::Dialer)
        return;
    char buffer[dialer::kAnswerKept];
    const int count = m_context.comm.ReceiveBytes(buffer, sizeof buffer);
    Run(m_machine.Tick(std::string(buffer, static_cast<std::size_t>(count > 0 ? count : 0))));
}

void DialingDialog::reject()
{
    Run(m_machine.Cancel());
}

void DialingDialog::Run(const dialer::Steps& steps)
{
    CommObject& comm = m_context.comm;
    for (const Step& step : steps) {
        switch (step.kind) {
        case Step::Kind::Send: comm.SendBytes(step.text); break;
        case Step::Kind::Display: comm.DisplayText(step.text); break;
        case Step::Kind::FirstLine: m_firstLine->setText(QString::fromStdString(step.text)); break;
        case Step::Kind::Status: m_status->setText(QString::fromStdString(step.text)); break;
        case Step::Kind::StatusBar: m_context.frame.SetStatusText(step.text); break;
        case Step::Kind::EnableRedial: m_redial->setEnabled(step.value != 0); break;
        case Step::Kind::StartTimer: m_timers.SetTimer(TimerId::Dialer, kTimerPeriodMs); break;
        case Step::Kind::KillTimer: m_timers.KillTimer(TimerId::Dialer); break;
        case Step::Kind::ClosePort: comm.SetPortOpen(0); break;
        case Step::Kind::PostRedial: QTimer::singleShot(0, this, &DialingDialog::OnRedial); break;
        case Step::Kind::TerminalInput: comm.SetTerminalInput(step.value); break;
        case Step::Kind::Connected: m_context.session.connected = true; break;
        case Step::Kind::Beep: QApplication::beep(); break;
        case Step::Kind::CloseDialog: done(m_context.session.connected ? QDialog::Accepted : QDialog::Rejected); break;
        }
    }
}
