#include "app/SettingsLifecycle.h"

#include "app/core/AppState.h"
#include "app/core/FirstStart.h"
#include "app/core/HomeDirectory.h"
#include "app/core/Settings.h"
#include "framework/MessageBox.h"
#include "retrieval/core/CacheIndex.h"

bool CheckHomeBeforeStart(std::string& note)
{
    const HomeDirectoryInputs inputs = CurrentHomeDirectoryInputs();
    const std::string home = FindHomeDirectory(inputs);
    const std::string tooLong = HomeDirectoryTooLongMessage(home);
    if (!tooLong.empty()) {
        FwMessageBox(QString::fromStdString(tooLong));
        return false;
    }
    const std::string agent = FurnishNewHome(home, InstalledDataDirectory(inputs.executableDir));
    note = agent.empty() ? std::string() : FirstStartNote(home, agent);
    return true;
}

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
