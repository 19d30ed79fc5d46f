#pragma once
// The page view.

#include "framework/FwView.h"

class CPagoraDoc;

class CPagoraView : public FwView {
    Q_OBJECT
public:
    explicit CPagoraView(QWidget* parent = nullptr);

    CPagoraDoc* PageDocument() const;

    void OnInitialUpdate() override;
    void OnActivateView(bool activate) override;
    bool CanCloseFrame() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
