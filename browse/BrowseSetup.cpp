#include "browse/BrowseSetup.h"

#include "browse/FormSubmission.h"
#include "browse/InlineImages.h"
#include "browse/LinkActivation.h"
#include "browse/MediaPrograms.h"
#include "browse/PicturePage.h"
#include "display/CPagoraView.h"
#include "framework/CommandTarget.h"
#include "resources/CommandIds.h"
#include "retrieval/FileHandOver.h"
#include "retrieval/OpenAddress.h"
#include "retrieval/RetrievalCommands.h"
#include "retrieval/core/AddressText.h"

namespace {

void BindViewCommands(CPagoraView& view, const RetrievalContext& retrieval)
{
    RegisterRetrievalCommands(view, retrieval);
    view.OnCommand(Cmd::FetchInlineImages, [&view, retrieval] { FetchInlineImages(retrieval, view); });
    BindFormButtons(view, retrieval);
    view.OnCommand(Cmd::LoadSkippedPictures, [&view, retrieval] { FetchSkippedPictures(retrieval, view); });
    const SessionState& session = retrieval.session;
    view.OnUpdate(Cmd::LoadSkippedPictures,
                  [&view, &session](CmdUI& ui) { ui.Enable(!session.busy && HasSkippedPictures(view)); });
}

// The page just opened is laid out at its first paint: its targets have
// their boxes only from then on.
bool ShowPageTarget(const BrowseContext& browse, const std::string& name)
{
    CPagoraDoc* doc = browse.currentDocument;
    auto* view = doc ? dynamic_cast<CPagoraView*>(doc->m_view) : nullptr;
    if (!view)
        return false;
    view->RelayoutAndRepaintNow();
    return ScrollToFragment(*view, name);
}

} // namespace

FileHandOver BrowsingHandOver(const BrowseContext& browse, RereadPage reread)
{
    const SessionState& session = browse.retrieval.session;
    return FileHandOver{
        [browse, reread](const std::string& file, const std::string& address, bool replace, bool fresh) {
            return OpenPageFile(browse, reread, file, address, replace, fresh);
        },
        [&session](const std::string& program, const std::string& file) {
            RunMediaProgram(session.CacheDir(), program, file);
        },
        [&session](const std::string& file) { PlaySoundFile(session.CacheDir(), file); },
        [browse, reread](const std::string& file, const std::string& address, bool replace, bool fresh) {
            return OpenPicturePage(browse, reread, file, address, replace, fresh);
        },
        [browse](const std::string& name) { return ShowPageTarget(browse, name); }};
}

void InstallBrowsing(CommandTarget& application, PageViewHooks& hooks, ReopenAddress& reload,
                     const BrowseContext& browse)
{
    const RetrievalContext& retrieval = browse.retrieval;
    hooks.created = [retrieval](CPagoraView& view) { BindViewCommands(view, retrieval); };
    hooks.mouseMove = [browse](CPagoraView& view, const QPoint& point) { OnPageMouseMove(browse, view, point); };
    hooks.leftButtonDown = [browse](CPagoraView& view, const QPoint& point) {
        OnPageLeftButtonDown(browse, view, point);
    };
    hooks.rightButtonDown = [browse](CPagoraView& view, const QPoint& point) {
        OnPageRightButtonDown(browse, view, point);
    };
    hooks.contextMenu = [browse](CPagoraView& view, const QPoint& point) { OnPageContextMenu(browse, view, point); };

    // The page window reads a local page again; remote ones come from the host.
    reload = [local = reload, retrieval](const std::string& address) {
        if (address.find("://") == std::string::npos || IsLocalAddress(address)) {
            if (local)
                local(address);
            return;
        }
        OpenAddress(retrieval, address, false);
    };
    RegisterRetrievalCommands(application, retrieval);
    // A fetch started while another window is active (Go to Site from the
    // terminal) can be stopped from there too.
    SessionState& session = retrieval.session;
    application.OnCommand(Cmd::StopTransfer, [&session] { session.stopRequested = true; });
    application.OnUpdate(Cmd::StopTransfer, [&session](CmdUI& ui) { ui.Enable(session.busy); });
}
