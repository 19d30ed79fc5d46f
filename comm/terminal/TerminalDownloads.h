#pragma once
// The terminal window's downloads, chosen from the menu or started by a
// sender's first header (auto-ZMODEM), and the note when one ends: each
// file's name, size and folder on the terminal and in the status bar.

#include <cstdint>
#include <string>
#include <vector>

#include "comm/CommContext.h"

class QWidget;

class TerminalDownloads {
public:
    explicit TerminalDownloads(const CommContext& context) : m_context(context) {}

    // Download in the Terminal menu.
    void Choose(QWidget* dialogParent);
    // A sender's ZRQINIT arrived on the terminal: true when a receive started.
    bool StartForSender(const std::string& headerAfterZdle);
    // The comm object's transfer ended; a download of ours is told.
    void TransferEnded();

private:
    void Tell(const std::string& line);

    CommContext m_context;
    bool m_running = false;  // a download of this window is under way
};

// The lines told when a download ended with `status`, for the files stored
// under `names` in `directory` (a name may also be a whole path).
std::vector<std::string> DownloadEndLines(int status, const std::vector<std::string>& names,
                                          const std::string& directory);
