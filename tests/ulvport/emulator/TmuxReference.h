// tmux as the reference terminal: a private tmux server renders a byte stream
// in a pane of the given size, and hands back the pane's text and cursor.
#pragma once

#include <string>
#include <vector>

namespace ulvtest {

struct ReferenceScreen {
    std::vector<std::string> lines;  // one per row, trailing blanks left out
    int cursorRow = -1;
    int cursorCol = -1;
    std::string error;               // empty when tmux rendered the stream
};

class TmuxReference {
public:
    TmuxReference();
    ~TmuxReference();
    TmuxReference(const TmuxReference&) = delete;
    TmuxReference& operator=(const TmuxReference&) = delete;

    ReferenceScreen Render(const std::string& bytes, int rows, int cols);

private:
    std::string Tmux(std::vector<std::string> args, int& status, int timeoutSeconds = 20);

    std::string m_dir;
    std::string m_socket;
    int m_sessions = 0;
};

// Runs a program (no shell) and returns what it wrote on stdout.
std::string RunProgram(const std::vector<std::string>& argv, int& status);

}  // namespace ulvtest
