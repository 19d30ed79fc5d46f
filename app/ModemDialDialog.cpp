#include "app/ModemDialDialog.h"

#include "app/DialogButtons.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "display/forms/CFilterEdit.h"
#include "document/core/FilterClasses.h"
#include "framework/FwApplication.h"
#include "resources/CommandIds.h"
#include "ulvport/CCommXfrTrm.h"

ModemDialDialog::ModemDialDialog(const CommContext& context, QWidget* parent)
    : FwDialog(parent), m_context(context), m_number(new CFilterEdit(kClassDigit | kClassDialSign, this))
{
    setWindowTitle("Modem Dial");
    m_number->setProperty("controlId", 111);
    m_number->setMaxLength(kMaxNumber);
    auto* fields = new QFormLayout;
    fields->addRow("Phone Number:", m_number);
    QDialogButtonBox* buttons = OkCancelButtons(this);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);

    CommObject& comm = m_context.comm;
    comm.SetPortOpen(1);
    m_number->setText(QString::fromStdString(m_context.session.lastPhoneNumber));
    const std::string& init = m_context.settings.modemInitString;
    comm.SendBytes(init.empty() ? std::string("ATZ\n") : init + "\n");
}

void ModemDialDialog::accept()
{
    m_context.session.lastPhoneNumber = m_number->text().left(kMaxNumber).toStdString();
    FwDialog::accept();
    FwApp()->PostCommand(Cmd::DialerDialog);
}
