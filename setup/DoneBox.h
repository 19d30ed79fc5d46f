#pragma once
// "DoneBox": the closing dialog; closing it ends the program.

#include <QDialog>

namespace ulv::setup {

class DoneBox : public QDialog {
    Q_OBJECT
public:
    explicit DoneBox(QWidget* parent = nullptr);
};

}  // namespace ulv::setup
