#include "comm/terminal/TerminalTransfers.h"

#include <QFileDialog>
#include <filesystem>

#include "framework/MessageBox.h"
#include "ulvport/CCommXfr.h"

namespace {

// "*" is every file here; "*.*" would leave out names without a dot.
const char* const kAllFilesFilter = "All files (*)";

TransferFileQuestion& Responder()
{
    static TransferFileQuestion responder;
    return responder;
}

std::optional<std::string> AskForFile(bool save, QWidget* parent, const std::string& directory)
{
    if (Responder())
        return Responder()(save, directory);
    QString chosen;
    QString start = QString::fromStdString(directory);
    if (save)
        chosen = QFileDialog::getSaveFileName(parent, QString(), start, kAllFilesFilter);
    else
        chosen = QFileDialog::getOpenFileName(parent, QString(), start, kAllFilesFilter);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen.toStdString();
}

// Start-up makes the directory; one removed since is made again.
bool HaveDirectory(const std::string& directory)
{
    std::error_code error;
    if (std::filesystem::is_directory(directory, error))
        return true;
    std::filesystem::create_directories(directory, error);
    return std::filesystem::is_directory(directory, error);
}

bool ProtocolHasNoFileNames(int protocol)
{
    return protocol == CCommXfr::kXmodemChecksum || protocol == CCommXfr::kXmodemCrc ||
           protocol == CCommXfr::kXmodem1K;
}

} // namespace

void SetTransferFileResponder(TransferFileQuestion responder)
{
    Responder() = std::move(responder);
}

void RunDownload(CCommXfr& comm, const std::string& downloadDirectory, QWidget* dialogParent)
{
    // The files go to the download directory by name, never to the current
    // directory: without the directory there is no download.
    ulvport::ReceivePolicy target;
    target.directory = downloadDirectory;
    if (!HaveDirectory(target.directory)) {
        FwMessageBox(kNoDownloadDirectory);
        return;
    }
    comm.SetTransferWindow(CCommXfr::kWindowComprehensive);
    if (ProtocolHasNoFileNames(comm.GetProtocol())) {
        if (std::optional<std::string> name = AskForFile(true, dialogParent, target.directory))
            comm.StartReceive(*name, target);
    } else {
        comm.StartReceive(std::string(), target);
    }
    comm.SendBytes("\r\n");
}

AutoDownloadStart RunAutoZmodemDownload(CCommXfr& comm, const std::string& downloadDirectory,
                                        const std::string& headerAfterZdle)
{
    ulvport::ReceivePolicy target;
    target.directory = downloadDirectory;
    if (!HaveDirectory(target.directory))
        return AutoDownloadStart::NoDirectory;
    comm.SetTransferWindow(CCommXfr::kWindowComprehensive);
    // The receiver answers the header it was handed; the CR LF that nudges a
    // sender after a chosen Download is not needed.
    return comm.StartZmodemReceiveAfterHeader(headerAfterZdle, target) ? AutoDownloadStart::Started
                                                                        : AutoDownloadStart::NotStarted;
}

void RunUpload(CCommXfr& comm, const std::string& startDirectory, QWidget* dialogParent)
{
    comm.SetTransferWindow(CCommXfr::kWindowComprehensive);
    if (comm.GetProtocol() == CCommXfr::kCompuServeBPlus) {
        // The host asks for the file by name; it is taken from the
        // directory the file dialog would have opened in.
        comm.StartHostNamedSend(startDirectory);
    } else if (std::optional<std::string> path = AskForFile(false, dialogParent, startDirectory)) {
        if (comm.GetProtocol() == CCommXfr::kZmodem)
            comm.SendBytes("\nrz\n");
        // The path keeps its case: names differ by case on this system.
        comm.StartSend(*path);
    }
    comm.WaitTransfer();
    if (comm.GetTransferStatus() != 0)
        FwMessageBox("File upload failed.");
    comm.SendBytes("\n\n");
}

bool ProtocolChoiceEnabled(const CCommXfr& comm)
{
    // Not "status 0 or below": a cancelled transfer leaves 5 or 6, which
    // would keep the items off for the rest of the run.
    return comm.TransferCommandsEnabled();
}

bool TransferCommandsEnabled(const CCommXfr& comm)
{
    return ProtocolChoiceEnabled(comm) && comm.IsPortOpen() != 0;
}
