#include "retrieval/RetrievalCommands.h"

#include "framework/CommandTarget.h"
#include "resources/CommandIds.h"
#include "retrieval/OpenRemote.h"
#include "retrieval/ui/BatchDownloadDialog.h"
#include "retrieval/ui/CleanCacheDialog.h"

void RegisterRetrievalCommands(CommandTarget& target, const RetrievalContext& context)
{
    target.OnCommand(Cmd::OpenRemote, [context] { OpenRemote(context); });
    target.OnCommand(Cmd::BatchDownload, [context] { ShowBatchDownload(context); });
    target.OnCommand(Cmd::CleanLocalCache, [context] { ShowCleanCacheDialog(context); });
}
