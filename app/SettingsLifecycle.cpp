#include "app/SettingsLifecycle.h"

#include "app/core/AppState.h"
#include "app/core/HomeDirectory.h"
#include "app/core/Settings.h"
#include "retrieval/core/CacheIndex.h"

void ReadAllSettings(AppState& app)
{
    app.homeDir = FindHomeDirectory(CurrentHomeDirectoryInputs());
    PrepareHomeDirectory(app.homeDir);
    // Clean Cache On Exit empties the cache whenever the settings are written.
    SetCleanCacheHook([&app] { CleanAll(app.CacheDir()); });
    ReadSettings(app.settings, app.HomeFile("ulvane.ini"));
}

void SaveAllSettingsAtExit(AppState& app)
{
    SaveSettingsAtExit(app.settings, app.HomeFile("ulvane.ini"), app.configEdited);
}
