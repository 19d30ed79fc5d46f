#include "app/AboutDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "resources/ProjectIcons.h"

AboutDialog::AboutDialog(QWidget* parent) : FwDialog(parent)
{
    setWindowTitle("About ULVANE");
    auto* icon = new QLabel(this);
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    auto* texts = new QVBoxLayout;
    for (const char* line : {"ULVANE (TM)", "Graphical Browser for Shell Account",
                             "Plus Full Feature Modem Communication program", "Version 1.06"})
        texts->addWidget(new QLabel(line, this));
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(texts);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}
