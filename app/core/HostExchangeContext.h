#pragma once
// The application's part in a host exchange: its host settings and the
// run-time flags the exchange shares with the rest of the program.

#include "app/core/AppState.h"
#include "retrieval/core/HostExchange.h"

inline HostCommandSettings HostSettingsFrom(const AppSettings& s)
{
    return HostCommandSettings{s.hostProgram, s.hostCommandPrefix, s.hostCommandSuffix, s.hostDownloadCommand,
                               s.hostRemoveCommand};
}

inline ExchangeContext HostExchangeContext(AppState& app)
{
    return ExchangeContext{HostSettingsFrom(app.settings), app.settings.transferDialog, app.batchRunning,
                           app.stopRequested, app.progressText};
}
