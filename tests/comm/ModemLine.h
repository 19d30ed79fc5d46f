#pragma once
// COM2 on the Hayes modem simulator (tests/e2e/modem.py), which connects to
// the simulated shell account; each test gets its own account and call count.

#include <QString>
#include <cstdlib>
#include <string>

inline std::string SourceDir()
{
    const char* dir = std::getenv("ULV_SOURCE_DIR");
    return dir ? dir : ULV_SOURCE_DIR_FALLBACK;
}

// The exec: line of the simulator, with the state files under `scratch`.
inline std::string ModemLine(const QString& scratch)
{
    const std::string dir = scratch.toStdString();
    return "exec:python3 " + SourceDir() + "/tests/e2e/modem.py --home " + dir + "/account --state " + dir +
           "/calls.json";
}

// The account behind the modem, directly on the line.
inline std::string AccountLine(const QString& scratch)
{
    return "exec:python3 " + SourceDir() + "/tests/e2e/host.py --home " + scratch.toStdString() + "/account";
}

// How often `word` occurs in `text`.
inline int CountOf(const std::string& text, const std::string& word)
{
    int count = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}
