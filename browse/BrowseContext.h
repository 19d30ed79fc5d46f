#pragma once
// What the browsing side takes from the program: retrieval's context (the
// session, the settings, the main frame's status bar, the comm object and the
// consumers of opened files), the program's slot for the page document on
// display, and the image-map steps for a click on an ISMAP image. The
// application builds it and hands it to every entry point of the room.

#include <functional>
#include <optional>
#include <string>

#include "display/core/PageLayout.h"
#include "retrieval/RetrievalContext.h"

class CPagoraDoc;

// The image-map steps for a click on an ISMAP image: given the hit and the
// link's address, the file to dispatch (the address may change), or none
// when the click ends there. Without them the link is followed as it is.
struct ImageMapSteps {
    std::function<std::optional<std::string>(const ImageMapHit& hit, std::string& address)> serverMap;
    std::function<std::optional<std::string>(const ImageMapHit& hit, std::string& address)> localMap;
};

// The program's hot list, for the link menu: whether its file is there, and
// adding a site (address and title) to it.
struct HotListAccess {
    std::function<bool()> exists;
    std::function<void(const std::string& address, const std::string& title)> add;
};

struct BrowseContext {
    RetrievalContext retrieval;
    // The page document on display; the program owns the slot.
    CPagoraDoc*& currentDocument;
    const ImageMapSteps& imageMaps;
    // None: the link menu offers no hot list.
    const HotListAccess* hotList = nullptr;
};
