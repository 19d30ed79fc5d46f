#pragma once
// The retrieval commands a command target routes: Open Remote / Go to Site
// (32790) and Batch Download (33803).

class CommandTarget;

void RegisterRetrievalCommands(CommandTarget& target);

constexpr int kBatchDownloadCommand = 33803;
