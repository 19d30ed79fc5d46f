#pragma once
// A modal dialog: DoModal returns IDOK or IDCANCEL.

#include <QDialog>

#include "framework/MessageBox.h"

class FwDialog : public QDialog {
public:
    using QDialog::QDialog;
    int DoModal() { return exec() == QDialog::Accepted ? IDOK : IDCANCEL; }
};
