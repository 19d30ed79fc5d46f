#pragma once
// "Goto An Internet Site": one edit (112) for an address, OK and Cancel.

#include <QDialog>
#include <string>

class QLineEdit;

class GoToSiteDialog : public QDialog {
    Q_OBJECT
public:
    explicit GoToSiteDialog(const std::string& lastAddress, QWidget* parent = nullptr);

    std::string Address() const;
    QLineEdit* Edit() const { return m_edit; }

private:
    QLineEdit* m_edit;
};
