#include "app/OpenLocal.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "app/CPagoraApp.h"
#include "app/core/AppState.h"
#include "document/CPagoraDoc.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwMdiFrame.h"
#include "framework/MessageBox.h"

const char* const kNoProgramCacheDirectoryMessage = "Can't find program's cache directory !";

namespace {

constexpr std::size_t kAddressLimit = 255;

std::optional<QString> AskForFile()
{
    const QString path = QFileDialog::getOpenFileName(FwApp() ? FwApp()->MainFrame() : nullptr, "File Open");
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

} // namespace

std::function<std::optional<QString>()>& OpenLocalChooser()
{
    static std::function<std::optional<QString>()> chooser;
    return chooser;
}

bool OpenLocalPage(const QString& path)
{
    AppState& app = TheApp();
    const QString full = QFileInfo(path).absoluteFilePath();
    const std::string previousAddress = app.currentAddress;
    app.currentAddress = "file://" + full.toStdString();
    if (app.currentAddress.size() > kAddressLimit)
        app.currentAddress.resize(kAddressLimit);

    FwDocument* remembered = app.currentDocument;
    CPagoraApp* pagora = PagoraApp();
    FwDocTemplate* tmpl = pagora ? pagora->TemplateAt(CPagoraApp::kPageTemplate) : nullptr;
    FwDocument* opened = tmpl ? tmpl->OpenDocumentFile(full, true) : nullptr;
    if (!opened) {
        // The page on display stays, and so does its address.
        app.currentAddress = previousAddress;
        app.currentDocument = static_cast<CPagoraDoc*>(remembered);
        return false;
    }
    if (remembered && opened != remembered)
        remembered->OnCloseDocument();
    return true;
}

void OpenLocal()
{
    const auto& chooser = OpenLocalChooser();
    const std::optional<QString> chosen = chooser ? chooser() : AskForFile();
    if (!chosen)
        return;
    OpenLocalPage(*chosen);
    if (!QDir::setCurrent(QString::fromStdString(TheApp().CacheDir())))
        FwMessageBox(kNoProgramCacheDirectoryMessage);
}
