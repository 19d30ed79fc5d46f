/*
 * Starts downloads for the terminal window, from the menu or on a sender's header, and reports the
 * outcome when the transfer ends. Both starts set m_running, which lets TransferEnded tell a
 * download begun here from other transfers on the same comm object. The report is built from that
 * object's status and received names.
 */
#include "comm/terminal/TerminalDownloads.h"

#include <filesystem>

#include "comm/terminal/TerminalTransfers.h"
#include "ulvport/CCommXfrTrm.h"

namespace {

std::string ReceivedFileLine(const std::filesystem::path& path)
{
    std::error_code error;
    // The error_code form does not throw, so a file that has gone is listed with "size unknown"
    // and the other lines still follow.
    const uintmax_t size = std::filesystem::file_size(path, error);
    const std::string bytes = error ? std::string("size unknown") : ulvport::GroupedDigits(size, ' ') + (size == 1 ? " byte" : " bytes");
    return "Received " + path.filename().string() + " (" + bytes + ") in " + path.parent_path().string();
}

} // namespace

std::vector<std::string> DownloadEndLines(int status, const std::vector<std::string>& names,
                                          const std::string& directory)
{
    std::vector<std::string> lines;
    // Joining an absolute name to the directory gives that name alone, which is how whole paths
    // work here.
    for (const std::string& name : names)
        lines.push_back(ReceivedFileLine(std::filesystem::path(directory) / name));
    if (status != ulvport::kTransferSuccess)
        lines.push_back(std::string("Download failed (") + ulvport::TransferStatusText(status) + ")");
    return lines;
}

void TerminalDownloads::Choose(QWidget* dialogParent)
{
    CommObject& comm = m_context.comm;
    RunDownload(comm, m_context.session.DownloadDir(), dialogParent);
    // Asked of the comm object because a cancelled dialog or a missing directory starts nothing.
    m_running = comm.IsTransferRunning();
}

bool TerminalDownloads::StartForSender(const std::string& headerAfterZdle)
{
    switch (RunAutoZmodemDownload(m_context.comm, m_context.session.DownloadDir(), headerAfterZdle)) {
    case AutoDownloadStart::Started:
        m_running = true;
        return true;
    case AutoDownloadStart::NoDirectory:
        // No message box: the line's bytes are still being handed out.
        Tell(kNoDownloadDirectory);
        return false;
    case AutoDownloadStart::NotStarted:
        return false;
    }
    return false;
}

void TerminalDownloads::TransferEnded()
{
    if (!m_running)
        return;  // a page fetch, or an upload
    // Cleared before the lines are told, so one download is reported once.
    m_running = false;
    const CommObject& comm = m_context.comm;
    for (const std::string& line :
         DownloadEndLines(comm.GetTransferStatus(), comm.ReceivedNames(), m_context.session.DownloadDir()))
        Tell(line);
}

void TerminalDownloads::Tell(const std::string& line)
{
    m_context.comm.DisplayText("\r\n*** " + line + "\r\n");
    m_context.frame.SetStatusText(line);
}
