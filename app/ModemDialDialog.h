#pragma once
// The Modem Dial dialog (104): opens the port, sends the modem's initial
// string and asks for the number, which only digits, "#", "*", "," and "-"
// may make up. OK keeps the number as the last one and starts the Dialing
// dialog (command 33820).

#include "comm/CommContext.h"
#include "framework/FwDialog.h"

class CFilterEdit;

class ModemDialDialog : public FwDialog {
    Q_OBJECT
public:
    static constexpr int kMaxNumber = 27;

    ModemDialDialog(const CommContext& context, QWidget* parent = nullptr);
    CFilterEdit* NumberEdit() const { return m_number; }
    void accept() override;

private:
    CommContext m_context;
    CFilterEdit* m_number;
};
