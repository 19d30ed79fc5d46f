#pragma once
// The application-wide state that every room reads and writes: the settings,
// the page history and the run-time flags. One instance lives for the whole run
// (TheApp()); it holds no Qt so that cores and their tests can use it alone.

#include <string>

#include "state/core/AppSettings.h"
#include "state/core/FrameServices.h"
#include "state/core/PageHistory.h"
#include "state/core/SessionState.h"

class CPagoraDoc;

// The session's state with the settings and the page history; the history's
// titles go to the main frame's address list.
struct AppState : SessionState {
    AppState();

    AppSettings settings;
    PageHistory history;
    CPagoraDoc* currentDocument = nullptr;  // the one page document on display
};

AppState& TheApp();

// The installed frame, or a silent stand-in when none exists (tests, start-up).
FrameServices& Frame();
void InstallFrameServices(FrameServices* frame);
