#include "browse/PageOpening.h"

#include <QDir>
#include <QFileInfo>

#include "app/core/AppState.h"
#include "document/CPagoraDoc.h"
#include "framework/FwApplication.h"
#include "framework/FwDocTemplate.h"

namespace {

constexpr std::size_t kPageTemplateIndex = 0;  // the first template registered
constexpr std::size_t kAddressLimit = 255;

FwDocument* OpenAsDocument(const std::string& path)
{
    FwApplication* app = FwApp();
    FwDocTemplate* pages = app ? app->TemplateAt(kPageTemplateIndex) : nullptr;
    return pages ? pages->OpenDocumentFile(QString::fromStdString(path), true) : nullptr;
}

} // namespace

std::function<void(const std::string&)>& RereadPageHook()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}

std::string CachePath(const std::string& file)
{
    if (file.find('/') != std::string::npos)
        return QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString();
    return QDir(QString::fromStdString(TheApp().CacheDir())).absoluteFilePath(QString::fromStdString(file)).toStdString();
}

bool OpenPageFile(const std::string& file, const std::string& address, bool replace, bool fresh)
{
    AppState& app = TheApp();
    const std::string path = CachePath(file);
    CPagoraDoc* remembered = app.currentDocument;
    const std::string rememberedAddress = app.currentAddress;
    if (replace && remembered) {
        remembered->OnCloseDocument();
        remembered = nullptr;
    }
    // The page opens under its own address (the history records it so).
    app.currentAddress = address.substr(0, kAddressLimit);
    FwDocument* opened = OpenAsDocument(path);
    if (!opened || opened == remembered) {
        app.currentAddress = rememberedAddress;
        app.currentDocument = remembered;
        if (opened && fresh && RereadPageHook())
            RereadPageHook()(path);
        return opened != nullptr;
    }
    if (remembered)
        remembered->OnCloseDocument();
    return true;
}
