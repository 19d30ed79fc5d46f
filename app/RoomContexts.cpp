#include "app/RoomContexts.h"

// ---- The page window: its document and its view -------------------------

namespace {

// The main frame of the moment, or the silent stand-in before it exists and
// after it is gone: a page window may outlive the frame it was opened under.
class PageWindowFrame final : public FrameServices {
public:
    void SetStatusText(const std::string& text) override { Frame().SetStatusText(text); }
    void ShowToolbarLayout(ToolbarLayout layout) override { Frame().ShowToolbarLayout(layout); }
    void AddAddressTitle(const std::string& title) override { Frame().AddAddressTitle(title); }
    void RemoveAddressTitle(const std::string& title) override { Frame().RemoveAddressTitle(title); }
    void ClearAddressList() override { Frame().ClearAddressList(); }
};

FrameServices& PageWindowFrameServices()
{
    static PageWindowFrame frame;
    return frame;
}

} // namespace

DocumentContext DocumentContextOf(AppState& app, const PageWindowServices& services)
{
    return DocumentContext{app, app.settings, app.history, PageWindowFrameServices(), app.currentDocument,
                           services.document};
}

DisplayContext DisplayContextOf(AppState& app, const PageWindowServices& services)
{
    return DisplayContext{app,
                          app.settings,
                          app.history,
                          PageWindowFrameServices(),
                          app.currentDocument,
                          services.view,
                          services.reopenAddress};
}

// ---- The terminal and phone book windows ---------------------------------

CommContext CommContextOf(AppState& app, CommObject& comm)
{
    return CommContext{app, app.settings, comm, Frame()};
}

// ---- Retrieval --------------------------------------------------------------

RetrievalContext RetrievalContextOf(AppState& app, CommObject& comm, const FileHandOver& handOver)
{
    return RetrievalContext{app, app.settings, PageWindowFrameServices(), comm, handOver};
}

// ---- Browsing ---------------------------------------------------------------

BrowseContext BrowseContextOf(AppState& app, const RetrievalContext& retrieval, const ImageMapSteps& imageMaps,
                              const HotListAccess* hotList)
{
    return BrowseContext{retrieval, app.currentDocument, imageMaps, hotList};
}
