#pragma once
// The page window's child frame.

#include "framework/FwChildFrame.h"

class CHtmlChildWnd : public FwChildFrame {
    Q_OBJECT
public:
    explicit CHtmlChildWnd(QWidget* parent = nullptr);
};
