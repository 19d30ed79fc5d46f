#include "browse/BrowseSetup.h"

#include "app/core/AppState.h"
#include "browse/InlineImages.h"
#include "browse/LinkActivation.h"
#include "browse/MediaPrograms.h"
#include "browse/PageOpening.h"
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
}

} // namespace

FileHandOver BrowsingHandOver() { return FileHandOver{OpenPageFile, RunMediaProgram, PlaySoundFile}; }

void InstallBrowsing(CommandTarget& application, PageViewHooks& hooks, ReopenAddress& reload,
                     const RetrievalContext& retrieval)
{
    hooks.created = [retrieval](CPagoraView& view) { BindViewCommands(view, retrieval); };
    hooks.mouseMove = OnPageMouseMove;
    hooks.leftButtonDown = [retrieval](CPagoraView& view, const QPoint& point) {
        OnPageLeftButtonDown(retrieval, view, point);
    };
    hooks.rightButtonDown = OnPageRightButtonDown;

    // The page window reads a local page again; remote ones come from the host.
    RereadPageHook() = reload;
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
    application.OnCommand(Cmd::StopTransfer, [] { TheApp().stopRequested = true; });
    application.OnUpdate(Cmd::StopTransfer, [](CmdUI& ui) { ui.Enable(TheApp().busy); });
}
