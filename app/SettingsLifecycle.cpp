#include "app/SettingsLifecycle.h"

#include "app/core/AppState.h"
#include "app/core/HomeDirectory.h"
#include "app/core/Settings.h"

void ReadAllSettings(AppState& app)
{
    app.homeDir = FindHomeDirectory(CurrentHomeDirectoryInputs());
    PrepareHomeDirectory(app.homeDir);
    ReadSettings(app.settings, app.HomeFile("ulvane.ini"));
}

void SaveAllSettingsAtExit(AppState& app)
{
    SaveSettingsAtExit(app.settings, app.HomeFile("ulvane.ini"), app.configEdited);
}
