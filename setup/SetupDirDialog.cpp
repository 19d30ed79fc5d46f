/*
 * Asks for the installation directory and closes only with one that IsUsableInstallDir accepts.
 * Every way out goes through the two overrides: accept() checks the field first, and reject() does
 * nothing.
 */
#include "setup/SetupDirDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "setup/DialogParts.h"
#include "setup/core/InstallDir.h"

namespace ulv::setup {

SetupDirDialog::SetupDirDialog(const QString& installDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("SetupDir"));
    QVBoxLayout* layout = AddTextLines(*this, {QStringLiteral("Welcome to Ulvane !"),
                                               QStringLiteral("Ulvane will be installed into following Dir:")});
    m_dirField = new QLineEdit(this);
    m_dirField->setObjectName(QStringLiteral("edit%1").arg(kDirFieldId));
    m_dirField->setMaxLength(static_cast<int>(kMaxPathLength));
    m_dirField->setMinimumWidth(320);
    m_dirField->setText(installDir);
    layout->addWidget(m_dirField);
    connect(AddOkButton(*layout), &QPushButton::clicked, this, &SetupDirDialog::accept);
}

QString SetupDirDialog::typedDir() const
{
    return m_dirField->text();
}

void SetupDirDialog::accept()
{
    // A refused directory leaves the dialog open with the cursor back in the field.
    if (!IsUsableInstallDir(typedDir().toStdString())) {
        m_dirField->setFocus();
        return;
    }
    // The base version closes the dialog and emits accepted().
    QDialog::accept();
}

// QDialog sends both Escape and a close request here, so the empty body keeps the dialog open.
void SetupDirDialog::reject() {}

}  // namespace ulv::setup
