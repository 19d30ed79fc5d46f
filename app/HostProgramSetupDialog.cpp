#include "app/HostProgramSetupDialog.h"

#include "app/DialogButtons.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

HostProgramSetupDialog::HostProgramSetupDialog(AppSettings& settings, QWidget* parent)
    : FwDialog(parent),
      m_settings(settings),
      m_rows{{236, "Z-modem Download Cmd: ", &AppSettings::hostDownloadCommand},
             {239, "File Remove Cmd: ", &AppSettings::hostRemoveCommand},
             {240, "Command Prefix: ", &AppSettings::hostCommandPrefix},
             {241, "Command Suffix: ", &AppSettings::hostCommandSuffix}}
{
    setWindowTitle("Host Program Setup");
    auto* fields = new QFormLayout;
    for (Row& row : m_rows) {
        row.edit = new QLineEdit(this);
        row.edit->setMaxLength(kFieldLength);
        row.edit->setProperty("controlId", row.controlId);
        row.edit->setText(QString::fromStdString(m_settings.*row.setting).left(kFieldLength));
        fields->addRow(row.label, row.edit);
    }
    QDialogButtonBox* buttons = OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(AddCompressPagesBox());
    layout->addWidget(buttons);
}

// Off by default: an older ulvagent on the account does not know -z.
QCheckBox* HostProgramSetupDialog::AddCompressPagesBox()
{
    m_compressPages = new QCheckBox("Compress pages on the host", this);
    m_compressPages->setToolTip("ulvagent sends pages gzipped (-z); needs gzip and this ulvagent on the account");
    m_compressPages->setChecked(m_settings.compressPages);
    return m_compressPages;
}

QLineEdit* HostProgramSetupDialog::Field(int controlId) const
{
    for (const Row& row : m_rows)
        if (row.controlId == controlId)
            return row.edit;
    return nullptr;
}

void HostProgramSetupDialog::accept()
{
    for (const Row& row : m_rows)
        m_settings.*row.setting = row.edit->text().left(kFieldLength).toStdString();
    m_settings.compressPages = m_compressPages->isChecked();
    FwDialog::accept();
}
