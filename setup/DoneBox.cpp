/*
 * Shows two lines of text above an OK button that accepts the dialog.
 */
#include "setup/DoneBox.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "setup/DialogParts.h"

namespace ulv::setup {

// CustomizeWindowHint turns off the default title bar hints, and none are added back.
DoneBox::DoneBox(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("DoneBox"));
    QVBoxLayout* layout = AddTextLines(*this, {QStringLiteral("Welcome to Ulvane!"),
                                               QStringLiteral("Use Window File Manager to Run It !")});
    connect(AddOkButton(*layout), &QPushButton::clicked, this, &DoneBox::accept);
}

}  // namespace ulv::setup
