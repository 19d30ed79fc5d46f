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
    dirField_ = new QLineEdit(this);
    dirField_->setObjectName(QStringLiteral("edit%1").arg(kDirFieldId));
    dirField_->setMaxLength(static_cast<int>(kMaxPathLength));
    dirField_->setMinimumWidth(320);
    dirField_->setText(installDir);
    layout->addWidget(dirField_);
    connect(AddOkButton(*layout), &QPushButton::clicked, this, &SetupDirDialog::accept);
}

QString SetupDirDialog::typedDir() const
{
    return dirField_->text();
}

void SetupDirDialog::accept()
{
    if (!IsUsableInstallDir(typedDir().toStdString())) {
        dirField_->setFocus();
        return;
    }
    QDialog::accept();
}

void SetupDirDialog::reject() {}

}  // namespace ulv::setup
