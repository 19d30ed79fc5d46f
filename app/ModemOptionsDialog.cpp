#include "app/ModemOptionsDialog.h"

#include "app/DialogButtons.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "ulvport/CCommXfrTrm.h"

ModemOptionsDialog::ModemOptionsDialog(const CommContext& context, QWidget* parent)
    : FwDialog(parent), m_context(context), m_list(new QListWidget(this))
{
    setWindowTitle("Modem Options");
    m_list->setProperty("controlId", 110);
    m_context.comm.FillModemList(m_list);
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->data(Qt::UserRole).toInt() == m_context.settings.modemType)
            m_list->setCurrentRow(row);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    auto* label = new QLabel("&Modem:", this);
    label->setBuddy(m_list);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

void ModemOptionsDialog::accept()
{
    if (QListWidgetItem* item = m_list->currentItem()) {
        m_context.settings.modemType = item->data(Qt::UserRole).toInt();
        m_context.comm.SetModemType(m_context.settings.modemType);
    }
    FwDialog::accept();
}
