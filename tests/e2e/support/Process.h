#pragma once
// Child processes for the end-to-end tests: started with an argument list
// (never through a shell of ours), fed and read through pipes or a
// pseudo-terminal, always stopped by their own process id.

#include <chrono>
#include <map>
#include <string>
#include <vector>

struct ProcessResult {
    int exitCode = -1;  // -1 when it had to be killed
    std::string output; // stdout and stderr together
};

struct ProcessOptions {
    std::string workingDir;                          // empty: the test's own
    std::map<std::string, std::string> environment;  // added to (or replacing) the test's own
    std::string input;                               // written to stdin, which is then closed
    std::chrono::seconds deadline{60};               // killed after this
};

ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});

// Where the sources and the build are (from the test's environment).
std::string SourceDir();

// A child on a pseudo-terminal: its terminal is the other end of this object.
class PtyProcess {
public:
    PtyProcess(const std::vector<std::string>& argv, const ProcessOptions& options = {});
    ~PtyProcess();
    PtyProcess(const PtyProcess&) = delete;
    PtyProcess& operator=(const PtyProcess&) = delete;

    void Send(const std::string& bytes);
    // Reads until `pattern` has arrived (true) or the deadline or the end of
    // output came first (false). Everything read stays in Seen().
    bool Expect(const std::string& pattern, std::chrono::milliseconds deadline = std::chrono::seconds(30));
    // Waits for the child to end; true when it did in time.
    bool WaitExit(std::chrono::milliseconds deadline = std::chrono::seconds(30));
    const std::string& Seen() const { return m_seen; }
    // The next byte the child wrote that no Expect or ReadByte has taken yet,
    // waiting up to `timeoutMs` for one; false when none came.
    bool ReadByte(unsigned char& byte, int timeoutMs);
    // Runs `argv` with the terminal's other end as its stdin and stdout (a
    // receiver talking to the child) and waits for it; its exit code.
    int RunOnTerminal(const std::vector<std::string>& argv, const std::string& workingDir,
                      std::chrono::seconds deadline = std::chrono::seconds(30));

private:
    void ReadAvailable(int timeoutMs);

    int m_master = -1;
    int m_pid = -1;
    std::string m_seen;
    size_t m_searchFrom = 0;
    size_t m_byteFrom = 0;  // what ReadByte hands out next
};
