#include "browse/PageOpening.h"

#include <QDir>
#include <QFileInfo>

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

std::string CachePath(const std::string& cacheDir, const std::string& file)
{
    if (file.find('/') != std::string::npos)
        return QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString();
    return QDir(QString::fromStdString(cacheDir)).absoluteFilePath(QString::fromStdString(file)).toStdString();
}

bool OpenPageFile(const BrowseContext& browse, const RereadPage& reread, const std::string& file,
                  const std::string& address, bool replace, bool fresh)
{
    SessionState& session = browse.retrieval.session;
    const std::string path = CachePath(session.CacheDir(), file);
    CPagoraDoc* remembered = browse.currentDocument;
    const std::string rememberedAddress = session.currentAddress;
    if (replace && remembered) {
        remembered->OnCloseDocument();
        remembered = nullptr;
    }
    // The page opens under its own address (the history records it so).
    session.currentAddress = address.substr(0, kAddressLimit);
    FwDocument* opened = OpenAsDocument(path);
    if (!opened || opened == remembered) {
        session.currentAddress = rememberedAddress;
        browse.currentDocument = remembered;
        if (opened && fresh && reread)
            reread(path);
        return opened != nullptr;
    }
    if (remembered)
        remembered->OnCloseDocument();
    return true;
}
