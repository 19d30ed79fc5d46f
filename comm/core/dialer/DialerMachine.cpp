#include "comm/core/dialer/DialerMachine.h"

#include <cstdio>
#include <utility>

namespace dialer {

using Kind = Step::Kind;

namespace {

Steps Then(Steps first, const Steps& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

DialerMachine::DialerMachine(AppSettings& settings, std::string number)
    : m_settings(settings), m_number(std::move(number))
{
}

Steps DialerMachine::Open()
{
    m_pass = 0;
    m_timerRunning = false;
    return {{Kind::ClosePort, ""},
            {Kind::EnableRedial, "", 1},
            {Kind::TerminalInput, "", 0},
            {Kind::PostRedial, ""}};
}

Steps DialerMachine::Redial(bool portOpened)
{
    Steps steps;
    if (!portOpened) {
        steps.push_back({Kind::Status, "Status: can not open port."});
    } else if (++m_pass <= m_settings.redialCount) {
        char line[64];
        std::snprintf(line, sizeof line, "%s (pass #%d)", m_number.c_str(), m_pass);
        steps.push_back({Kind::FirstLine, line});
        steps.push_back({Kind::Status, "Status: dialing ..."});
        SendDialCommand(steps);
        m_seconds = 0;
        m_timerRunning = true;
        steps.push_back({Kind::StartTimer, ""});
        return steps;
    } else {
        steps.push_back({Kind::Status, "Status: give up."});
    }
    m_pass = 0;
    steps.push_back({Kind::EnableRedial, "", 1});
    return steps;
}

void DialerMachine::SendDialCommand(Steps& steps)
{
    m_modemAnswer.clear();
    for (const std::string& piece : DialCommandPieces(m_settings, m_number)) {
        steps.push_back({Kind::Send, piece});
        steps.push_back({Kind::Display, piece});
    }
}

Steps DialerMachine::Tick(std::string answer)
{
    if (!m_timerRunning)
        return {};
    const std::string asRead = answer.substr(0, kAnswerKept);
    AnswerReading reading = ReadModemAnswer(answer, m_settings.connectString);
    m_modemAnswer = answer;
    Steps steps{{Kind::StatusBar, reading.statusBar}};
    if (!reading.terminalText.empty())
        steps.push_back({Kind::Display, reading.terminalText});
    if (reading.result == Answer::Connect) {
        // What the host sent right behind the connect line came in the same
        // read; it goes to the terminal as it came instead of being lost.
        const std::size_t lineEnd = answer.find('\n', answer.find(m_settings.connectString));
        if (lineEnd != std::string::npos && lineEnd + 1 < asRead.size())
            steps.push_back({Kind::Display, asRead.substr(lineEnd + 1)});
    }

    switch (reading.result) {
    case Answer::Connect:
        m_timerRunning = false;
        steps.insert(steps.end(), {{Kind::Status, "Status: connect!"},
                                   {Kind::KillTimer, ""},
                                   {Kind::TerminalInput, "", 3},
                                   {Kind::Connected, ""},
                                   {Kind::Beep, ""},
                                   {Kind::CloseDialog, ""}});
        return steps;
    case Answer::Busy: return Then(std::move(steps), RedialStep("Status: busy."));
    case Answer::NoDialTone: return Then(std::move(steps), RedialStep("Status: no dial tone."));
    case Answer::NoCarrier: return Then(std::move(steps), RedialStep("Status: no carrier."));
    case Answer::Ring:
    case Answer::Nothing:
        if (++m_seconds < m_settings.dialTimeout) {
            steps.push_back({Kind::Status, "Status: ringing ..."});
            return steps;
        }
        return Then(std::move(steps), RedialStep("Status: time out."));
    }
    return steps;
}

Steps DialerMachine::RedialStep(const char* status)
{
    m_timerRunning = false;
    return {{Kind::Status, status}, {Kind::ClosePort, ""}, {Kind::KillTimer, ""}, {Kind::PostRedial, ""}};
}

Steps DialerMachine::Cancel()
{
    Steps steps;
    if (m_timerRunning)
        steps.push_back({Kind::KillTimer, ""});
    m_timerRunning = false;
    steps.insert(steps.end(), {{Kind::ClosePort, ""}, {Kind::TerminalInput, "", 3}, {Kind::CloseDialog, ""}});
    return steps;
}

} // namespace dialer
