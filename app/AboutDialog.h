#pragma once
// "About ULVANE".

#include "framework/FwDialog.h"

class AboutDialog : public FwDialog {
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
