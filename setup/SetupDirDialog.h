#pragma once
// "SetupDir": asks for the installation directory. There is no Cancel: the
// installation goes on once a directory is given.

#include <QDialog>

class QLineEdit;

namespace ulv::setup {

class SetupDirDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDirFieldId = 1000;

    explicit SetupDirDialog(const QString& installDir, QWidget* parent = nullptr);

    QString typedDir() const;
    QLineEdit* dirField() const { return m_dirField; }

    void accept() override;  // an empty field keeps the dialog open
    void reject() override;  // Escape and closing do nothing

private:
    QLineEdit* m_dirField = nullptr;
};

}  // namespace ulv::setup
