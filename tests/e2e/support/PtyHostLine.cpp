#include "tests/e2e/support/PtyHostLine.h"

void PtyHostLine::SetTerminalInput(int mode)
{
    // Input to the program starts the wait; the clock of the stop starts with it.
    if (mode == kTerminalInputToProgram)
        m_waitStarted = std::chrono::steady_clock::now();
}

void PtyHostLine::SendBytes(const std::string& bytes)
{
    typed += bytes;
    m_host.Send(bytes);
}

void PtyHostLine::PumpEvents()
{
    const auto waited = std::chrono::steady_clock::now() - m_waitStarted;
    if (stopAfter.count() > 0 && waited > stopAfter)
        m_app.stopRequested = true;
    if (waited > giveUpAfter) {
        gaveUp = true;
        m_app.stopRequested = true;
    }
}

bool PtyHostLine::WaitForQuietLine()
{
    // 300 ms without a byte, 3 s at the most.
    unsigned char byte = 0;
    bool arrived = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (std::chrono::steady_clock::now() < end && m_host.ReadByte(byte, 300))
        arrived = true;
    return arrived;
}

void PtyHostLine::WaitTransfer()
{
    const int code = m_host.RunOnTerminal({"rz", "-q"}, m_cacheDir);
    m_status = code == 0 ? 0 : -1;
}
