/*
 * Renders recorded terminal bytes through a real tmux and reads back what its screen shows, so
 * that another emulator can be compared with it. Render writes the bytes to a file, starts a
 * detached session whose pane prints that file, waits for the pane's signal, then captures text
 * and cursor once the screen has settled. Commands go through Tmux, which adds the private socket
 * and config, and from there to RunProgram, which spawns the process and collects its stdout. The
 * constructor must have written the config before the first command starts the server, and the
 * destructor stops that server before it deletes the directory.
 */
#include "TmuxReference.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace ulvtest {

// argv must hold at least the program name, which is looked up on PATH. status ends as the exit
// code, or -1 if the pipe or spawn failed or a signal ended the child. Only stdout is captured;
// stderr stays that of the caller.
std::string RunProgram(const std::vector<std::string>& argv, int& status)
{
    status = -1;
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The actions run in this order in the child: the write end becomes stdout first, then both
    // original pipe descriptors are closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<char*> args;
    // The pointers borrow the strings in argv, which outlive the spawn call.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end has to go, or the read loop below would never see end of
    // file.
    close(pipeFds[1]);
    std::string out;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        // Drain the pipe before waitpid: a child with more output than the pipe holds would block
        // in write and never exit.
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<size_t>(n));
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    close(pipeFds[0]);
    return out;
}

TmuxReference::TmuxReference()
{
    char templ[] = "/tmp/ulvtmuxref-XXXXXX";
    m_dir = mkdtemp(templ) ? templ : "/tmp";
    // The process id keeps test programs that run at the same time on separate tmux servers.
    m_socket = "ulvtest-" + std::to_string(getpid());
    // The status line would take one row away from the pane.
    std::ofstream(m_dir + "/tmux.conf") << "set -g status off\n";
}

TmuxReference::~TmuxReference()
{
    int status = 0;
    // Stop the server while its directory is still there; the error code on the removal keeps the
    // destructor from throwing.
    Tmux({"kill-server"}, status);
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
}

std::string TmuxReference::Tmux(std::vector<std::string> args, int& status, int timeoutSeconds)
{
    // timeout ends a hung tmux command and exits nonzero, so callers see a stuck command as a
    // failed status.
    std::vector<std::string> argv = {"timeout", std::to_string(timeoutSeconds), "tmux", "-L", m_socket,
                                     "-f", m_dir + "/tmux.conf"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv, status);
}

namespace {

// The VT100 line-drawing set for 0x60..0x7E, as Unicode.
const char* const kLineDrawing[] = {
    "\u25C6", "\u2592", "\u2409", "\u240C", "\u240D", "\u240A", "\u00B0", "\u00B1",
    "\u2424", "\u240B", "\u2518", "\u2510", "\u250C", "\u2514", "\u253C", "\u23BA",
    "\u23BB", "\u2500", "\u23BC", "\u23BD", "\u251C", "\u2524", "\u2534", "\u252C",
    "\u2502", "\u2264", "\u2265", "\u03C0", "\u2260", "\u00A3", "\u00B7",
};

// capture-pane -e marks line-drawing runs with SO ... SI (a run may go on
// over lines) and adds SGR and other sequences; this leaves the text, line
// drawing as Unicode.
std::string PlainLine(const std::string& line, bool& lineDrawing)
{
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        // SO (0x0E) switches line drawing on and SI (0x0F) off. The flag belongs to the caller, so
        // a run left open here carries into the next line.
        if (ch == 0x0E || ch == 0x0F) {
            lineDrawing = ch == 0x0E;
        } else if (ch == 0x1B && i + 1 < line.size() && line[i + 1] == '[') {
            i += 2;
            // Stop on the final byte, which the for loop then steps over: for ESC [ 3 1 m, i rests
            // on the m.
            while (i < line.size() && !(line[i] >= 0x40 && line[i] <= 0x7E))
                ++i;
        } else if (ch == 0x1B && i + 1 < line.size() && line[i + 1] == ']') {
            const size_t end = line.find("\x1b\\", i);
            // i lands on the backslash of the terminator ESC \; without a terminator the rest of
            // the line is dropped.
            i = end == std::string::npos ? line.size() : end + 1;
        } else if (lineDrawing && ch >= 0x60 && ch <= 0x7E) {
            // For example q is 0x71, so index 17, the horizontal line U+2500. UTF-8 bytes lie
            // outside the tested range and are copied as they are.
            out += kLineDrawing[ch - 0x60];
        } else {
            out.push_back(ch);
        }
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

}  // namespace

ReferenceScreen TmuxReference::Render(const std::string& bytes, int rows, int cols)
{
    ReferenceScreen screen;
    // A fresh number per call keeps the file, session and channel names of one render apart from
    // those of the next.
    const std::string id = std::to_string(m_sessions++);
    const std::string stream = m_dir + "/stream" + id;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the pane reads it.
    std::ofstream(stream, std::ios::binary) << bytes;
    const std::string session = "s" + id;
    const std::string channel = "done" + id;
    // Raw mode: the pty must pass the bytes as recorded (no LF -> CR LF).
    const std::string paneCommand = "stty raw -echo; cat " + stream + "; sleep 0.1; tmux wait-for -S " +
                                    channel + "; exec sleep 600";
    // The last kill-session makes the server exit; a client that starts the
    // next session while it is still going gets "server exited unexpectedly".
    int status = 0;
    for (int attempt = 0; attempt < 10; ++attempt) {
        Tmux({"new-session", "-d", "-s", session, "-x", std::to_string(cols), "-y", std::to_string(rows),
              "sh", "-c", paneCommand}, status);
        if (status == 0)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // A failed new-session may still have left the session behind; trying the same name again
        // would then fail as a duplicate.
        Tmux({"has-session", "-t", session}, status);
        if (status == 0)
            break;
    }
    if (status != 0) {
        screen.error = "tmux new-session failed";
        return screen;
    }
    // tmux remembers a signal sent before anyone waits, so a pane that finishes early is not
    // missed. The pane's final sleep keeps it alive for the capture.
    Tmux({"wait-for", channel}, status);
    if (status != 0) {
        screen.error = "tmux did not finish the stream";
        return screen;
    }
    // The pane may still be reading the last bytes: take the screen once it holds still.
    std::string text = Tmux({"capture-pane", "-p", "-e", "-t", session}, status);
    // Two equal captures 50 ms apart count as settled; after 50 rounds the latest one is used.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string again = Tmux({"capture-pane", "-p", "-e", "-t", session}, status);
        if (again == text)
            break;
        text = std::move(again);
    }
    std::istringstream lines(text);
    // Declared outside the loop because a line-drawing run may span several lines.
    bool lineDrawing = false;
    for (std::string line; std::getline(lines, line);)
        screen.lines.push_back(PlainLine(line, lineDrawing));
    std::istringstream cursor(Tmux({"display-message", "-p", "-t", session, "#{cursor_y} #{cursor_x}"}, status));
    cursor >> screen.cursorRow >> screen.cursorCol;
    // tmux shows a pending wrap as the cursor one past the last column.
    if (screen.cursorCol >= cols)
        screen.cursorCol = cols - 1;
    Tmux({"kill-session", "-t", session}, status);
    return screen;
}

}  // namespace ulvtest
