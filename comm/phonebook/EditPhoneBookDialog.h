#pragma once
// The Edit Phone Book dialog (108): one entry's name, number, speed,
// framing and terminal. OK keeps the dialog open while the number is empty
// or holds a character that cannot be dialled (the field is then emptied).

#include <QString>
#include <map>

#include "comm/core/phonebook/PhoneBookEntry.h"
#include "framework/FwDialog.h"

class QAbstractButton;
class QButtonGroup;
class QLineEdit;

class EditPhoneBookDialog : public FwDialog {
    Q_OBJECT
public:
    EditPhoneBookDialog(const phonebook::EntryFields& fields, QWidget* parent = nullptr);

    // What the dialog holds now; after Cancel the phone is empty.
    phonebook::EntryFields Fields() const;

    QLineEdit* NameEdit() const { return m_name; }
    QLineEdit* PhoneEdit() const { return m_phone; }
    // The dialog's control by its resource id (133 .. 163).
    QAbstractButton* Button(int id) const;

    void accept() override;
    void reject() override;

private:
    QButtonGroup* AddGroup(const char* title, std::initializer_list<std::pair<int, const char*>> buttons,
                           const std::string& current, class QBoxLayout* into);
    QString Checked(QButtonGroup* group) const;

    QLineEdit* m_name;
    QLineEdit* m_phone;
    QButtonGroup* m_baud = nullptr;
    QButtonGroup* m_dataBits = nullptr;
    QButtonGroup* m_parity = nullptr;
    QButtonGroup* m_stopBits = nullptr;
    QButtonGroup* m_terminal = nullptr;
    std::map<int, QAbstractButton*> m_buttons;
};
