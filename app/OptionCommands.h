#pragma once
// Commands of the Options menu and the window commands, handled by the
// application object.

class CommandTarget;
class CMainFrame;

void RegisterOptionCommands(CommandTarget& app);
void RegisterWindowCommands(CommandTarget& app, CMainFrame& frame);
