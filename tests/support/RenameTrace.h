#pragma once
// Whether files renamed over others were put on the disk first, seen through
// strace: the test binary runs again under strace for one action and the
// trace is read for rename calls and the fsync calls before them.
//
// An action is registered at namespace scope (TracedAction); the process run
// under strace finds it named in its environment, runs it and exits before any
// test starts, so the action never shows as a test of its own.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace rename_trace {

inline constexpr const char* kActionVariable = "ULV_TRACED_ACTION";
inline constexpr const char* kDirectoryVariable = "ULV_TRACED_DIR";

// Runs `action` with the directory given and ends the process, when this
// process was started to trace it.
class TracedAction {
public:
    TracedAction(const char* name, void (*action)(const std::string& directory))
    {
        const char* asked = std::getenv(kActionVariable);
        const char* directory = std::getenv(kDirectoryVariable);
        if (asked && directory && std::string(asked) == name) {
            action(directory);
            std::_Exit(0);
        }
    }
};

struct Trace {
    bool ran = false;                   // the action ran to its end under strace
    int renames = 0;                    // renames of files inside the directory
    std::vector<std::string> unsynced;  // their sources that no fsync reached first
};

namespace detail {

// The first double-quoted text at or after `from`, with its end.
inline std::optional<std::string> Quoted(const std::string& line, size_t from, size_t& end)
{
    const size_t open = line.find('"', from);
    if (open == std::string::npos)
        return std::nullopt;
    const size_t close = line.find('"', open + 1);
    if (close == std::string::npos)
        return std::nullopt;
    end = close + 1;
    return line.substr(open + 1, close - open - 1);
}

// The path strace -y shows for the first descriptor argument: "fsync(3</a/b>)".
inline std::optional<std::string> DescriptorPath(const std::string& line, size_t from)
{
    const size_t open = line.find('<', from);
    const size_t close = line.find(">)", open == std::string::npos ? from : open);
    if (open == std::string::npos || close == std::string::npos)
        return std::nullopt;
    return line.substr(open + 1, close - open - 1);
}

inline Trace Read(const std::string& log, const std::string& directory)
{
    Trace trace;
    std::map<std::string, bool> synced;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.find(" = -1") != std::string::npos)
            continue;  // a call that failed did nothing
        const size_t fsync = line.find("fsync(");
        if (fsync != std::string::npos) {
            if (auto path = DescriptorPath(line, fsync))
                synced[*path] = true;
            continue;
        }
        const size_t rename = line.find("rename");
        if (rename == std::string::npos)
            continue;
        size_t end = rename;
        const auto source = Quoted(line, rename, end);
        const auto target = source ? Quoted(line, end, end) : std::nullopt;
        if (!target || target->rfind(directory, 0) != 0)
            continue;
        ++trace.renames;
        if (!synced[*source])
            trace.unsynced.push_back(*source);
        synced[*source] = false;  // a file written under that name later is another file
    }
    return trace;
}

} // namespace detail

// Runs this test binary under strace for the action `name` in `directory`
// (an absolute path). None when this machine has no strace.
inline std::optional<Trace> TraceAction(const char* name, const std::string& directory)
{
    const std::string log = directory + "/rename-trace.log";
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::string> args = {"strace", "-f", "-qq", "-y", "-s", "4096",
                                     "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                                     "-o", log, self};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back(std::string(kActionVariable) + "=" + name);
    env.push_back(std::string(kDirectoryVariable) + "=" + directory);
    std::vector<char*> argv, envp;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, "strace", nullptr, nullptr, argv.data(), envp.data()) != 0)
        return std::nullopt;
    int status = 0;
    const bool ran = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    Trace trace = detail::Read(log, directory);
    trace.ran = ran;
    std::error_code ignored;
    std::filesystem::remove(log, ignored);
    return trace;
}

} // namespace rename_trace

#include <gtest/gtest.h>

namespace rename_trace {

// Runs the action under strace and expects at least one rename into
// `directory`, each of a file that was put on the disk first. Skips the test
// where strace is missing.
inline void ExpectEverySourceSyncedBeforeItsRename(const char* action, const std::string& directory)
{
    const std::optional<Trace> trace = TraceAction(action, directory);
    if (!trace)
        GTEST_SKIP() << "strace is not installed";
    ASSERT_TRUE(trace->ran) << action << " did not run to its end under strace";
    EXPECT_GE(trace->renames, 1) << action << ": nothing was renamed";
    EXPECT_EQ(trace->unsynced, std::vector<std::string>{}) << action << ": renamed before it was on the disk";
}

} // namespace rename_trace
