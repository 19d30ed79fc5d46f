/*
 * Builds a dialog from the top down: AddTextLines installs the column layout and returns it for
 * more widgets, and AddOkButton closes it with a button whose click the caller must connect.
 */
#include "setup/DialogParts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ulv::setup {

QVBoxLayout* AddTextLines(QDialog& dialog, const QStringList& lines)
{
    auto* layout = new QVBoxLayout(&dialog);
    for (const QString& line : lines)
        layout->addWidget(new QLabel(line, &dialog));
    return layout;
}

QPushButton* AddOkButton(QVBoxLayout& layout)
{
    auto* button = new QPushButton(QStringLiteral("OK"));
    button->setObjectName(QStringLiteral("ok"));
    button->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(button);
    row->addStretch();
    // The button was made without a parent; adding the row to an installed layout gives it to the
    // dialog.
    layout.addLayout(row);
    return button;
}

}  // namespace ulv::setup
