/*
 * Builds a home and a directory of small shell scripts under one root, then reads back how those
 * scripts were called. Environment puts the scripts first in PATH and names the log in
 * ULV_CALL_LOG. Each script appends one record there before its own body runs, and Calls turns the
 * log back into argument lists.
 */
#include "tests/e2e/support/ShellSession.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

// Logs "$0 args..." as one record, then runs what follows.
const char* const kLogCall =
    "#!/bin/sh\n"
    "{ printf '%s' \"${0##*/}\"; for a; do printf '\\037%s' \"$a\"; done; printf '\\036'; } >>\"$ULV_CALL_LOG\"\n";

}  // namespace

ShellAccount::ShellAccount(const std::string& root, bool realPrograms)
    : m_root(root), m_home(root + "/account"), m_tools(root + "/tools"), m_log(root + "/calls.log")
{
    std::filesystem::create_directories(m_home);
    std::filesystem::create_directories(m_tools);
    const std::string page = "printf '<html><body>page</body></html>\\n'\n";
    // The real lynx gets /dev/null as stdin, so it cannot take input meant for the shell that
    // called it.
    WriteTool("lynx", realPrograms ? "exec /usr/bin/lynx \"$@\" </dev/null\n" : page);
    WriteTool("www", page);
    WriteTool("ulvagent", realPrograms ? "exec /bin/sh '" + SourceDir() + "/host/ulvagent' \"$@\"\n" : page);
    WriteTool("sz", "exit 0\n");
    std::ofstream(m_log).flush();
}

void ShellAccount::WriteTool(const std::string& name, const std::string& body) const
{
    const std::string path = m_tools + "/" + name;
    std::ofstream(path) << kLogCall << body;
    ::chmod(path.c_str(), 0755);
}

std::map<std::string, std::string> ShellAccount::Environment() const
{
    return {{"PATH", m_tools + ":/usr/bin:/bin"}, {"HOME", m_home}, {"TERM", "vt100"},
            {"ULV_CALL_LOG", m_log},          {"PS1", "$ "},    {"ULVAGENT_FETCHER", "curl"}};
}

std::vector<std::vector<std::string>> ShellAccount::Calls() const
{
    std::ifstream in(m_log, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::vector<std::string>> calls;
    size_t start = 0;
    // Only a record whose \x1e has arrived is taken; an unfinished tail is left out. The text sz
    // \x1f -b \x1f \x1e becomes "sz", "-b" and an empty third field, so empty arguments are kept.
    for (size_t end; (end = text.find('\x1e', start)) != std::string::npos; start = end + 1) {
        std::vector<std::string> fields(1);
        for (char c : text.substr(start, end - start)) {
            if (c == '\x1f')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        calls.push_back(fields);
    }
    return calls;
}

std::vector<std::string> ShellAccount::Markers() const
{
    std::vector<std::string> found;
    std::error_code ignored;
    // A root that cannot be opened yields an empty list here instead of an exception.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root, ignored))
        if (entry.path().filename().string().find("MARKER") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}
