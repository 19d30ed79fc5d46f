#pragma once
// The phone book view.

#include "framework/FwView.h"

class CPhBookView : public FwView {
    Q_OBJECT
public:
    explicit CPhBookView(QWidget* parent = nullptr) : FwView(parent) {}
    void OnActivateView(bool activate) override;
};
