#pragma once
// The Dialing dialog's passes as a state machine without I/O: the dialog
// opens the port and reads the modem once a second, hands the results in and
// carries out the steps that come back, in order.

#include <string>
#include <vector>

#include "comm/core/dialer/ModemAnswer.h"
#include "state/core/AppSettings.h"

namespace dialer {

struct Step {
    enum class Kind {
        Send,          // text goes out on the line
        Display,       // text shown on the terminal, never sent
        FirstLine,     // the dialog's first line (static 225)
        Status,        // the dialog's status line (static 226)
        StatusBar,     // the frame's status text
        EnableRedial,  // value 1 enables the Redial button, 0 disables it
        StartTimer,    // timer 5, every 1000 ms
        KillTimer,
        ClosePort,     // the line is dropped
        PostRedial,    // command 224 posted to the dialog
        TerminalInput, // SetTerminalInput(value)
        Connected,     // `connected` is set
        Beep,
        CloseDialog,
    };
    Kind kind;
    std::string text;
    int value = 0;
    bool operator==(const Step&) const = default;
};
using Steps = std::vector<Step>;

class DialerMachine {
public:
    // `settings` is read at every pass (and its dial command and connect
    // string upper-cased); it must outlive the machine.
    DialerMachine(AppSettings& settings, std::string number);

    // The dialog opens: the line is to be closed first, then Redial posted.
    Steps Open();
    // Redial (224), after the dialog disabled the button and tried to open
    // the port; `portOpened` is what that gave.
    Steps Redial(bool portOpened);
    // One tick of timer 5 with what the modem sent since the last one.
    Steps Tick(std::string answer);
    Steps Cancel();

    int Pass() const { return m_pass; }
    int Seconds() const { return m_seconds; }
    bool TimerRunning() const { return m_timerRunning; }
    const std::string& ModemAnswer() const { return m_modemAnswer; }

private:
    Steps RedialStep(const char* status);
    void SendDialCommand(Steps& steps);

    AppSettings& m_settings;
    std::string m_number;
    int m_pass = 0;
    int m_seconds = 0;
    bool m_timerRunning = false;
    std::string m_modemAnswer;
};

} // namespace dialer
