#pragma once
// The retrieval commands a command target routes: Open Remote / Go to Site
// (32790), Batch Download (33803) and Clean Local Cache Files (32803).

#include "retrieval/RetrievalContext.h"

class CommandTarget;

void RegisterRetrievalCommands(CommandTarget& target, const RetrievalContext& context);

