#include "app/DialSetupDialog.h"

#include "app/DialogButtons.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

#include "comm/core/dialer/ModemAnswer.h"

namespace {

constexpr int kFirstField = 228; // prefix, suffix, command, init, connect, time-out, redial

std::string Upper(std::string& text)
{
    dialer::UpperCaseAscii(text);
    return text;
}

// The field's first `digits` characters as a number within [low, high].
int NumberIn(const QLineEdit* field, int digits, int low, int high)
{
    bool ok = false;
    const int value = field->text().left(digits).trimmed().toInt(&ok);
    return std::clamp(ok ? value : low, low, high);
}

std::string Cut(const QLineEdit* field, int length) { return field->text().left(length).toStdString(); }

} // namespace

DialSetupDialog::DialSetupDialog(AppSettings& settings, QWidget* parent)
    : FwDialog(parent), m_settings(settings), m_tone(new QRadioButton("Tone", this)), m_pulse(new QRadioButton("Pulse", this))
{
    setWindowTitle("Setup Dial Command");
    m_tone->setProperty("controlId", 113);
    m_pulse->setProperty("controlId", 114);
    (settings.pulseDialing ? m_pulse : m_tone)->setChecked(true);
    auto* ring = new QGroupBox(" Ring: ", this);
    auto* ringRow = new QHBoxLayout(ring);
    ringRow->addWidget(m_tone);
    ringRow->addWidget(m_pulse);

    std::string command = Upper(settings.dialCommand);
    if (command.empty() || command.rfind("ATD", 0) == 0)
        command = settings.pulseDialing ? "ATDP" : "ATDT";
    auto* fields = new QFormLayout;
    fields->addRow("Dial Prefix: ", NewField(228, Upper(settings.dialPrefix)));
    fields->addRow("Dial Suffix: ", NewField(229, Upper(settings.dialSuffix)));
    fields->addRow("Dial Command: ", NewField(230, command));
    fields->addRow("Modem Init. String:  ", NewField(231, Upper(settings.modemInitString)));
    fields->addRow("Connect String: ", NewField(232, Upper(settings.connectString)));
    auto* timeoutRow = new QHBoxLayout;
    timeoutRow->addWidget(NewField(233, std::to_string(settings.dialTimeout)));
    timeoutRow->addWidget(new QLabel("seconds", this));
    fields->addRow("Time out:", timeoutRow);
    auto* redialRow = new QHBoxLayout;
    redialRow->addWidget(NewField(234, std::to_string(settings.redialCount)));
    redialRow->addWidget(new QLabel("times", this));
    fields->addRow("Auto redial:", redialRow);

    QDialogButtonBox* buttons = OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ring);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

QLineEdit* DialSetupDialog::NewField(int controlId, const std::string& text)
{
    auto* field = new QLineEdit(QString::fromStdString(text), this);
    field->setProperty("controlId", controlId);
    m_fields[controlId - kFirstField] = field;
    return field;
}

QLineEdit* DialSetupDialog::Field(int controlId) const
{
    const int index = controlId - kFirstField;
    return index >= 0 && index < 7 ? m_fields[index] : nullptr;
}

void DialSetupDialog::accept()
{
    m_settings.pulseDialing = m_pulse->isChecked();
    m_settings.redialCount = NumberIn(Field(234), 4, SettingLimits::kRedialMin, SettingLimits::kRedialMax);
    m_settings.dialTimeout = NumberIn(Field(233), 5, SettingLimits::kTimeoutMin, SettingLimits::kTimeoutMax);
    m_settings.dialPrefix = Cut(Field(228), 19);
    m_settings.dialSuffix = Cut(Field(229), 19);
    m_settings.dialCommand = Cut(Field(230), 19);
    m_settings.connectString = Cut(Field(232), 19);
    m_settings.modemInitString = Cut(Field(231), 39);
    FwDialog::accept();
}
