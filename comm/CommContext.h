#pragma once
// What the terminal and phone book windows use of the application, handed
// to their documents and views when the templates create them.

#include "state/core/AppSettings.h"
#include "state/core/FrameServices.h"
#include "state/core/SessionState.h"
#include "ulvport/CommObject.h"

struct CommContext {
    // The home directory's files, Stop Transfer, which window is active and
    // whether the phone book is open.
    SessionState& session;
    // The terminal writes its font, emulation and colours back.
    AppSettings& settings;
    // The one comm object; it outlives every window.
    CommObject& comm;
    // The toolbar layout of the active window.
    FrameServices& frame;
};
