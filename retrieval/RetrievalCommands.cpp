#include "retrieval/RetrievalCommands.h"

#include "framework/CommandTarget.h"
#include "resources/CommandIds.h"
#include "retrieval/OpenRemote.h"
#include "retrieval/ui/BatchDownloadDialog.h"
#include "retrieval/ui/CleanCacheDialog.h"

void RegisterRetrievalCommands(CommandTarget& target)
{
    target.OnCommand(Cmd::OpenRemote, [] { OpenRemote(); });
    target.OnCommand(Cmd::BatchDownload, [] { ShowBatchDownload(); });
    target.OnCommand(Cmd::CleanLocalCache, [] { ShowCleanCacheDialog(); });
}
