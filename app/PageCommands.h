#pragma once
// The page window's wiring: the address and cache services and the image
// loader of the page document, the Reload path for local pages, the history
// commands and the address list, Open Local.

#include <string>

class CPagoraApp;
class CMainFrame;

void RegisterPageCommands(CPagoraApp& app, CMainFrame& frame);

// Reload's open of an address: a local page is read again from its file.
// Remote addresses come with the retrieval work and do nothing yet.
void OpenAddressForReload(const std::string& address);
