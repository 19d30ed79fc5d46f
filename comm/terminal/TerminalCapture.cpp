#include "comm/terminal/TerminalCapture.h"

#include <QFileDialog>

#include <optional>

#include "framework/MessageBox.h"
#include "state/core/FrameServices.h"
#include "ulvport/CCommXfrTrm.h"

namespace {

struct CaptureChoice {
    std::string path;
    bool raw = false;
};

std::optional<CaptureChoice> AskForCaptureFile(const std::string& directory, bool raw, QWidget* parent)
{
    // Qt's own dialog, so that the form of the log is chosen with the file.
    QFileDialog dialog(parent, "Capture", QString::fromStdString(directory));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({kCaptureTextFilter, kCaptureRawFilter});
    dialog.selectNameFilter(raw ? kCaptureRawFilter : kCaptureTextFilter);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return CaptureChoice{dialog.selectedFiles().front().toStdString(),
                         dialog.selectedNameFilter() == kCaptureRawFilter};
}

} // namespace

void RunCaptureCommand(CommObject& comm, FrameServices& frame, const std::string& directory, QWidget* dialogParent)
{
    if (comm.IsCapturing()) {
        const std::string path = comm.CapturePath();
        if (comm.StopCapture())
            frame.SetStatusText("Capture saved in " + path);
        else
            FwMessageBox("The capture file could not be written completely.");
        return;
    }
    const std::optional<CaptureChoice> choice =
        AskForCaptureFile(directory, comm.GetCaptureMode() == CCommXfrTrm::kCaptureBinary, dialogParent);
    if (!choice)
        return;
    if (!comm.StartCapture(choice->path, choice->raw)) {
        FwMessageBox("Can not open the capture file.");
        return;
    }
    // The capture mode shows the form of the log being written.
    if (choice->raw)
        comm.SetCaptureMode(CCommXfrTrm::kCaptureBinary);
    else if (comm.GetCaptureMode() == CCommXfrTrm::kCaptureBinary)
        comm.SetCaptureMode(CCommXfrTrm::kCaptureStandard);
    frame.SetStatusText("Capturing to " + choice->path);
}
