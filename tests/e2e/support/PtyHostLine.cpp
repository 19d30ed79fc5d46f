/*
 * Lets a program under test talk to a child process on a pseudo-terminal. SetTerminalInput starts
 * the wait clock, each AwaitInput hands over what arrived and then checks that clock, and
 * StartReceive ends the wait once rz has finished. A stop reaches the program only through
 * stopRequested in the shared session state.
 */
#include "tests/e2e/support/PtyHostLine.h"

#include <algorithm>

std::string PtyHostLine::RecentInput()
{
    const std::string& seen = m_host.Seen();
    return seen.substr(seen.size() - std::min<size_t>(seen.size(), 512));
}

void PtyHostLine::SetTerminalInput(int mode)
{
    // Input to the program starts the wait; the clock of the stop starts with it.
    if (mode == kTerminalInputToProgram && !m_waiting) {
        m_waiting = true;
        m_waitStarted = std::chrono::steady_clock::now();
    }
}

void PtyHostLine::SendBytes(const std::string& bytes)
{
    typed += bytes;
    m_host.Send(bytes);
}

uint64_t PtyHostLine::NowMs()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - m_created).count());
}

void PtyHostLine::PressStopWhenDue()
{
    if (!m_waiting)
        return;
    const auto waited = std::chrono::steady_clock::now() - m_waitStarted;
    if (stopAfter.count() > 0 && waited > stopAfter) {
        m_app.stopRequested = true;
        // Zeroed so that this stop fires once; the give-up check below still runs.
        stopAfter = std::chrono::milliseconds(0);
    }
    if (waited > giveUpAfter && !gaveUp) {
        gaveUp = true;
        m_app.stopRequested = true;
    }
}

std::string PtyHostLine::AwaitInput(uint64_t deadlineMs)
{
    const uint64_t now = NowMs();
    // At most 20 ms a call keeps the stop clock checked: 500 ms left waits 20, 5 ms left waits 5,
    // and a past deadline gives 0 instead of wrapping round.
    const int wait = static_cast<int>(std::min<uint64_t>(deadlineMs > now ? deadlineMs - now : 0, 20));
    std::string taken;
    unsigned char byte = 0;
    int timeout = wait;
    while (m_host.ReadByte(byte, timeout)) {
        taken += static_cast<char>(byte);
        if (byte == 24)
            break;
        timeout = 0;
    }
    PressStopWhenDue();
    return taken;
}

bool PtyHostLine::StartReceive(const std::string&, const ulvport::ReceivePolicy&)
{
    const int code = m_host.RunOnTerminal({"rz", "-q"}, m_cacheDir);
    m_status = code == 0 ? 0 : -1;
    m_waiting = false;
    return true;
}
