#pragma once
// The hot list and homepage commands: Hot Sites (32804), Setup Homepage
// (33823) and Setup Hot List File (33833).

#include <QString>
#include <functional>
#include <optional>

class CPagoraApp;
class HotSitesDialog;

void RegisterHotListCommands(CPagoraApp& app);

struct HotListAccess;
// The hot list file of the settings, for the link menu: there while its file
// exists; a site is added at its end unless a line has its address already.
HotListAccess LinkMenuHotList();

void ShowHotSites(CPagoraApp& app);
void SetupHomepage();
void SetupHotListFile();

// The file dialogs of the two setup commands; tests answer them. None when
// cancelled.
std::function<std::optional<QString>()>& HomepageChooser();
std::function<std::optional<QString>()>& HotListFileChooser();
// Runs the Hot Sites dialog; tests drive it instead of the user.
std::function<void(HotSitesDialog&)>& HotSitesRunner();
