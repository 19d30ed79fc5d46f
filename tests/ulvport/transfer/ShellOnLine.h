#pragma once
// Test support: an interactive shell on a line, to check that it answers
// again after a transfer, and a cancel once a transfer has moved enough.

#include <memory>

#include "LrzszPeer.h"

namespace ulvtest {

using ulvport::ByteLine;
using ulvport::ExecLine;
using ulvport::TransferEngine;

inline void Type(ByteLine& line, const std::string& text)
{
    line.Write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// An interactive shell on the line, with a prompt we can recognise.
inline std::unique_ptr<ExecLine> StartShell()
{
    std::unique_ptr<ExecLine> shell =
        ExecLine::Start(std::vector<std::string>{"bash", "--norc", "--noprofile", "-i"});
    if (!shell)
        return nullptr;
    std::string seen;
    Type(*shell, "PS1='ULV''PROMPT> '; HISTFILE=/dev/null\n");
    if (!WaitForText(*shell, "ULVPROMPT> ", seen))
        return nullptr;
    return shell;
}

// After a transfer the shell answers a command again.
inline bool ShellAnswers(ExecLine& shell)
{
    std::string seen;
    for (int attempt = 0; attempt < 5; ++attempt) {
        Type(*&shell, "\necho ALIVE-$((40+2))\n");
        if (WaitForText(shell, "ALIVE-42", seen, 3000))
            return true;
    }
    return false;
}

inline auto CancelAfter(int64_t bytes, int status)
{
    return [bytes, status](TransferEngine& engine) {
        if (!engine.Finished() && engine.Progress().sessionBytes >= bytes)
            engine.Cancel(status, NowMs());
    };
}

} // namespace ulvtest
