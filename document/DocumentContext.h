#pragma once
// What the page document takes from the program that creates it: the session
// (the address on display, the reload flag, the cache directory), the
// settings, the page history, the main frame's status bar, the program's slot
// for the page document on display, and the page window's services.

#include <QString>
#include <functional>
#include <optional>

#include "document/core/save/AddressServices.h"
#include "document/core/save/DiskImages.h"
#include "state/core/AppSettings.h"
#include "state/core/FrameServices.h"
#include "state/core/PageHistory.h"
#include "state/core/SessionState.h"

class CPagoraDoc;

// Services the page window installs: address and cache look-ups, the bitmap
// loader for images already on disk, and the save dialog (tests answer it).
struct PageDocumentServices {
    AddressServices addresses;
    std::function<void(const DiskImage& image)> loadImage;
    // The name chosen in the save dialog, starting from `proposal`; none on cancel.
    std::function<std::optional<QString>(const QString& proposal)> chooseSaveName;
};

struct DocumentContext {
    SessionState& session;
    const AppSettings& settings;
    PageHistory& history;
    FrameServices& frame;
    // The page document on display; the program owns the slot, a document
    // clears it when it goes.
    CPagoraDoc*& currentDocument;
    const PageDocumentServices& services;
};
