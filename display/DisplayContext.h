#pragma once
// What the page view takes from the program that creates it: the session
// (the address on display, the flags of a retrieval and of the windows), the
// settings (the page fonts; the view's switches write them), the page
// history (the page's height and scroll position), the main frame's toolbar,
// the program's slot for the page document on display, what the browsing
// side does with the view, and the open of an address for Reload.

#include <functional>
#include <string>

#include "state/core/AppSettings.h"
#include "state/core/FrameServices.h"
#include "state/core/PageHistory.h"
#include "state/core/SessionState.h"

class QPoint;
class CPagoraDoc;
class CPagoraView;

// What the browsing side does with a new view and with the mouse over the
// page (client points of the canvas); the application installs them.
struct PageViewHooks {
    std::function<void(CPagoraView&)> created;  // after the view's own commands are bound
    std::function<void(CPagoraView&, const QPoint&)> mouseMove;
    std::function<void(CPagoraView&, const QPoint&)> leftButtonDown;
    std::function<void(CPagoraView&, const QPoint&)> rightButtonDown;
    // The context-menu request (right button, Menu key), at a canvas point.
    std::function<void(CPagoraView&, const QPoint&)> contextMenu;
};

// Opens an address again (Reload).
using ReopenAddress = std::function<void(const std::string& address)>;

struct DisplayContext {
    SessionState& session;
    AppSettings& settings;
    PageHistory& history;
    FrameServices& frame;
    // The page document on display; a view sets it when it shows its document.
    CPagoraDoc*& currentDocument;
    const PageViewHooks& hooks;
    const ReopenAddress& reopenAddress;
};
