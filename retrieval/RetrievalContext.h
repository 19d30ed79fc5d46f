#pragma once
// What retrieval takes from the program: the session it reads and marks
// (busy, Stop Transfer, the progress text, the cache under the home
// directory), the settings, the main frame's status bar, the comm object
// whose line carries the host exchange, and the consumers of opened files. The application builds it and hands
// it to every entry point of the room.

#include "retrieval/FileHandOver.h"
#include "state/core/AppSettings.h"
#include "state/core/FrameServices.h"
#include "state/core/SessionState.h"
#include "ulvport/CommObject.h"

struct RetrievalContext {
    SessionState& session;
    const AppSettings& settings;
    FrameServices& frame;
    CommObject& comm;
    const FileHandOver& handOver;
};
