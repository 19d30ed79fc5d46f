#pragma once
// The contexts the application hands to the rooms it creates objects of:
// each room's part built from the application's state in one place.

#include "app/core/AppState.h"
#include "browse/BrowseContext.h"
#include "comm/CommContext.h"
#include "display/DisplayContext.h"
#include "document/DocumentContext.h"
#include "retrieval/RetrievalContext.h"

// ---- The page window: its document and its view -------------------------

// What the application installs for the page window at start-up and the
// page documents and views it creates read from then on.
struct PageWindowServices {
    PageDocumentServices document;
    PageViewHooks view;
    ReopenAddress reopenAddress;  // Reload
};

DocumentContext DocumentContextOf(AppState& app, const PageWindowServices& services);
DisplayContext DisplayContextOf(AppState& app, const PageWindowServices& services);

// ---- The terminal and phone book windows ---------------------------------

// On the application's comm object and the main frame installed when the
// window is created (the windows live inside that frame).
CommContext CommContextOf(AppState& app, CommObject& comm);

// ---- Retrieval --------------------------------------------------------------

// The session and settings of `app`, the main frame of the moment, the
// application's comm object and the consumers of opened files.
RetrievalContext RetrievalContextOf(AppState& app, CommObject& comm, const FileHandOver& handOver);

// ---- Browsing ---------------------------------------------------------------

// Retrieval's context, the page document slot of `app` and the image-map
// steps the application installs.
BrowseContext BrowseContextOf(AppState& app, const RetrievalContext& retrieval, const ImageMapSteps& imageMaps,
                              const HotListAccess* hotList = nullptr);
