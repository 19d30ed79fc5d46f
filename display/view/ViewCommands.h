#pragma once
// The commands routed through the page view: Reload, the font commands, the
// three switches, the host-program choice, Stop Transfer, the internal form
// and image commands, printing, the commands of later work that do nothing
// yet, and the commands that are disabled while a retrieval runs.

class CPagoraView;

void RegisterViewCommands(CPagoraView& view);

// Reload: the page again from its address, bypassing the cache and without a
// second history entry.
void ReloadPage(CPagoraView& view);
