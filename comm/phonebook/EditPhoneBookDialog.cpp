#include "comm/phonebook/EditPhoneBookDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The text a button stands for in the line: the parity buttons' first letters.
QString ValueOf(const QAbstractButton* button)
{
    return button->property("value").toString();
}

} // namespace

EditPhoneBookDialog::EditPhoneBookDialog(const phonebook::EntryFields& fields, QWidget* parent)
    : FwDialog(parent), m_name(new QLineEdit(this)), m_phone(new QLineEdit(this))
{
    setWindowTitle("Edit Phone Book");
    m_name->setMaxLength(static_cast<int>(phonebook::kNameTyped));
    m_phone->setMaxLength(static_cast<int>(phonebook::kPhoneTyped));
    m_name->setText(QString::fromStdString(fields.name));
    m_phone->setText(QString::fromStdString(fields.phone));
    m_name->setProperty("controlId", 133);
    m_phone->setProperty("controlId", 134);

    auto* edits = new QFormLayout;
    edits->addRow("&Name:", m_name);
    edits->addRow("&Phone:", m_phone);

    const std::string framing = fields.framing;
    const std::string dataBits = framing.size() > 0 ? framing.substr(0, 1) : "";
    const std::string parity = framing.size() > 2 ? framing.substr(2, 1) : "";
    const std::string stopBits = framing.size() > 4 ? framing.substr(4, 1) : "";

    auto* groups = new QHBoxLayout;
    m_baud = AddGroup(" Baud ", {{135, "default"}, {136, "1200"}, {138, "2400"}, {139, "4800"}, {140, "9600"},
                                 {141, "19200"}, {142, "38400"}, {143, "56000"}, {144, "128000"}},
                      fields.baud, groups);
    auto* framingColumn = new QVBoxLayout;
    m_dataBits = AddGroup(" Data bits ", {{150, "7"}, {151, "8"}}, dataBits, framingColumn);
    m_parity = AddGroup(" Parity ", {{152, "Odd"}, {153, "Even"}, {154, "None"}}, parity, framingColumn);
    m_stopBits = AddGroup(" Stop bits ", {{155, "1"}, {156, "2"}}, stopBits, framingColumn);
    groups->addLayout(framingColumn);
    m_terminal = AddGroup(" Terminal ", {{160, "ANSI"}, {161, "TTY"}, {162, "VT100"}, {163, "VT52"}},
                          fields.terminal, groups);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &EditPhoneBookDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &EditPhoneBookDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(edits);
    layout->addLayout(groups);
    layout->addWidget(buttons);
}

QButtonGroup* EditPhoneBookDialog::AddGroup(const char* title,
                                            std::initializer_list<std::pair<int, const char*>> buttons,
                                            const std::string& current, QBoxLayout* into)
{
    auto* box = new QGroupBox(title, this);
    auto* column = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (const auto& [id, text] : buttons) {
        auto* button = new QRadioButton(text, box);
        // The parity buttons stand for their first letter in the line.
        const QString value = QString(title) == " Parity " ? QString(text).left(1) : QString(text);
        button->setProperty("value", value);
        button->setProperty("controlId", id);
        button->setChecked(value == QString::fromStdString(current));
        group->addButton(button, id);
        column->addWidget(button);
        m_buttons[id] = button;
    }
    into->addWidget(box);
    return group;
}

QAbstractButton* EditPhoneBookDialog::Button(int id) const
{
    const auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second;
}

QString EditPhoneBookDialog::Checked(QButtonGroup* group) const
{
    QAbstractButton* button = group->checkedButton();
    return button ? ValueOf(button) : QString();
}

phonebook::EntryFields EditPhoneBookDialog::Fields() const
{
    const QString framing = Checked(m_dataBits) + "-" + Checked(m_parity) + "-" + Checked(m_stopBits);
    return {m_name->text().left(16).toStdString(), m_phone->text().left(18).toStdString(),
            Checked(m_baud).toStdString(), framing.toStdString(), Checked(m_terminal).toStdString()};
}

void EditPhoneBookDialog::accept()
{
    const std::string phone = m_phone->text().left(18).toStdString();
    if (phone.empty())
        return;
    if (!phonebook::PhoneAcceptable(phone)) {
        m_phone->clear();
        return;
    }
    FwDialog::accept();
}

void EditPhoneBookDialog::reject()
{
    m_phone->clear();
    FwDialog::reject();
}
