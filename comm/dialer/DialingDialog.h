#pragma once
// The Dialing dialog (112): dials the number, reads the modem's answer once
// a second (timer 5) and redials after busy, no carrier, no dial tone or a
// time-out, up to the configured number of passes. The passes themselves
// are dialer::DialerMachine's; this carries out its steps.

#include <string>

#include "comm/CommContext.h"
#include "comm/core/dialer/DialerMachine.h"
#include "framework/FwDialog.h"
#include "framework/WindowTimers.h"

class QLabel;
class QPushButton;

class DialingDialog : public FwDialog {
    Q_OBJECT
public:
    static constexpr int kRedialId = 224;
    static constexpr int kTimerPeriodMs = 1000;

    DialingDialog(const CommContext& context, const std::string& number, QWidget* parent = nullptr);

    QLabel* FirstLine() const { return m_firstLine; }
    QLabel* Status() const { return m_status; }
    QPushButton* RedialButton() const { return m_redial; }
    const dialer::DialerMachine& Machine() const { return m_machine; }
    WindowTimers& Timers() { return m_timers; }
    // One tick of timer 5, as the timer gives it (tests drive it directly).
    void OnTimer(int id);

    void reject() override;

private:
    void OnRedial();
    void Run(const dialer::Steps& steps);

    CommContext m_context;
    dialer::DialerMachine m_machine;
    WindowTimers m_timers;
    QLabel* m_firstLine;
    QLabel* m_status;
    QPushButton* m_redial;
};
