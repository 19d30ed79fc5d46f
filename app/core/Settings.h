#pragma once
// Reading and writing ulvane.ini. The application decides where the file
// lives (<homeDir>/home/ulvane.ini) and passes the path in.

#include <functional>
#include <string>

#include "state/core/AppSettings.h"

// Sets every default, then reads the file when it can be opened.
void ReadSettings(AppSettings& settings, const std::string& iniPath);

// Writes the whole file: to "ulvane.tmp" beside it first, then renamed over
// it, so a crash or a full disk never leaves a truncated configuration.
// Upper-cases the dial strings in memory. Returns false when nothing was
// replaced (the old file, if any, stands).
bool WriteSettings(AppSettings& settings, const std::string& iniPath);

// At exit: the whole file when saving is on and the file was not edited by
// hand during the run; otherwise only the value under [Save Settings on Exit]
// becomes "no" (left as it is when the file was edited). Frees the media table.
void SaveSettingsAtExit(AppSettings& settings, const std::string& iniPath, bool configEdited);

// The temporary file both writers use: "ulvane.tmp" in the directory of iniPath.
std::string SettingsTempPath(const std::string& iniPath);

// Clean All of the cache, run by the writer when cleanCacheOnExit is on.
// The application installs the cache's operation; without one nothing happens.
void SetCleanCacheHook(std::function<void()> cleanAll);
