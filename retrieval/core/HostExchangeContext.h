#pragma once
// The program's part in a host exchange: its host settings and the run-time
// flags the exchange shares with the rest of the program.

#include "retrieval/core/HostExchange.h"
#include "state/core/AppSettings.h"
#include "state/core/SessionState.h"

inline HostCommandSettings HostSettingsFrom(const AppSettings& s)
{
    return HostCommandSettings{s.hostProgram, s.hostCommandPrefix, s.hostCommandSuffix, s.hostDownloadCommand,
                               s.hostRemoveCommand, s.compressPages};
}

inline ExchangeContext HostExchangeContext(SessionState& session, const AppSettings& settings)
{
    return ExchangeContext{HostSettingsFrom(settings), settings.transferDialog, session.batchRunning,
                           session.stopRequested, session.progressText};
}
