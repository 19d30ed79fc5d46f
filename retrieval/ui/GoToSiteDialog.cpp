/*
 * Asks for one address, starting from the last one given. The caller runs the dialog and reads
 * Address() after it is accepted; the length is limited both in the edit and in the returned text.
 */
#include "retrieval/ui/GoToSiteDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "retrieval/core/AddressText.h"

GoToSiteDialog::GoToSiteDialog(const std::string& lastAddress, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("Goto An Internet Site");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Please enter a HTTP address:", this));
    m_edit = new QLineEdit(QString::fromStdString(lastAddress), this);
    m_edit->setObjectName("edit112");
    m_edit->setMaxLength(static_cast<int>(kMaxAddressLength));
    m_edit->setMinimumWidth(360);
    layout->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::string GoToSiteDialog::Address() const
{
    std::string text = m_edit->text().toStdString();
    // The edit counts UTF-16 units, but this string is UTF-8, where "é" takes two bytes. A text
    // that fits the edit can therefore still be too long here.
    if (text.size() > kMaxAddressLength)
        text.resize(kMaxAddressLength);
    return text;
}
