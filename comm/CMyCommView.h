#pragma once
// The terminal view: shows the comm object's window.

#include "framework/FwView.h"

class CMyCommView : public FwView {
    Q_OBJECT
public:
    explicit CMyCommView(QWidget* parent = nullptr);
    ~CMyCommView() override;

    void OnInitialUpdate() override;
    void OnActivateView(bool activate) override;
    bool CanCloseFrame() override;
};
