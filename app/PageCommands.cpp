#include "app/PageCommands.h"

#include <QFileInfo>

#include "app/CMainFrame.h"
#include "app/CPagoraApp.h"
#include "app/HelpPage.h"
#include "app/HistoryCommands.h"
#include "app/OpenLocal.h"
#include "app/core/AppState.h"
#include "display/CPagoraView.h"
#include "display/view/DiskImageLoader.h"
#include "document/CPagoraDoc.h"
#include "framework/FwDocTemplate.h"
#include "resources/CommandIds.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/CacheIndex.h"
#include "retrieval/core/LinkResolver.h"

namespace {

void InstallDocumentServices(PageDocumentServices& services)
{
    services.addresses.resolveLink = [](std::string_view link, std::string_view page) {
        return ResolveLink(link, page);
    };
    services.addresses.normalizeAddress = [](std::string_view address) {
        return NormalizeAddress(address).address;
    };
    services.addresses.cacheLookup = [](const std::string& address) {
        const AppState& app = TheApp();
        return CacheLookup(app.CacheDir(), address, app.settings.useLocalCache);
    };
    services.loadImage = [](const DiskImage& image) { LoadDiskImage(image, TheApp().CacheDir()); };
}

// Reads the page on display again from its file, in place: the same file is
// the same document.
void RereadInPlace(CPagoraDoc& doc)
{
    auto* view = dynamic_cast<CPagoraView*>(doc.FirstView());
    if (view)
        view->Forms().DestroyAll();
    if (!doc.OnOpenDocument(doc.PathName()))
        return;
    if (view) {
        view->Layout().m_relayoutPending = 1;
        view->Canvas()->update();
    }
}

} // namespace

void OpenAddressForReload(const std::string& address)
{
    if (address.rfind("file://", 0) != 0 && address.find("://") != std::string::npos)
        return;
    const std::string path = address.rfind("file://", 0) == 0 ? address.substr(7) : address;
    CPagoraDoc* current = TheApp().currentDocument;
    if (current && QFileInfo(current->PathName()) == QFileInfo(QString::fromStdString(path))) {
        RereadInPlace(*current);
        return;
    }
    OpenLocalPage(QString::fromStdString(path));
}

void RegisterPageCommands(CPagoraApp& app, CMainFrame& frame)
{
    InstallDocumentServices(app.PageWindow().document);
    app.PageWindow().reopenAddress = OpenAddressForReload;
    RegisterHistoryCommands(app);
    frame.onAddressTitleChosen = [](const std::string& title) { GoToTitle(title); };
    app.OnCommand(FwCmd::FileOpen, [] { OpenLocal(); });
    RegisterHelpCommand(app);
}
