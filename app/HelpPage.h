#pragma once
// Ulvane Help (the Help menu and the Help Index button): the help page shipped
// with the program, shown in the page window like any local page.

class CPagoraApp;

// The file the page is shown from: <homeDir>/home/ulvhelp.htm.
extern const char* const kHelpPageFile;

// Writes the page's file when it is missing or differs from the program's
// copy, then shows it. False when it could not be written or opened.
bool OpenHelpPage();

// Binds the help command; it is disabled while a retrieval runs, since the
// page it shows would replace the page being fetched for.
void RegisterHelpCommand(CPagoraApp& app);
