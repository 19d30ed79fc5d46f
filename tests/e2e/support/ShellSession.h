#pragma once
// A directory laid out like the simulated account for shell tests: a home
// with a recording stand-in for sz and wrappers that log every call of lynx,
// www and ulvagent before running the real program (www has none: it prints a
// page). Calls are logged as records "\x1e"-ended, fields "\x1f"-separated.

#include <string>
#include <vector>

#include "tests/e2e/support/Process.h"

class ShellAccount {
public:
    // With `realPrograms` off, lynx and ulvagent only log their calls too.
    explicit ShellAccount(const std::string& root, bool realPrograms = true);

    const std::string& home() const { return m_home; }
    const std::string& tools() const { return m_tools; }
    const std::string& callLog() const { return m_log; }
    // The environment of the account's shell.
    std::map<std::string, std::string> Environment() const;
    // Every logged call, in order: program name, then its arguments.
    std::vector<std::vector<std::string>> Calls() const;
    // Files whose name contains "MARKER" anywhere under the root.
    std::vector<std::string> Markers() const;

private:
    void WriteTool(const std::string& name, const std::string& body) const;

    std::string m_root;
    std::string m_home;
    std::string m_tools;
    std::string m_log;
};
