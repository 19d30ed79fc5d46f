#pragma once
// The settings at the two ends of a run: found and read while the main frame is
// built, saved when it is destroyed.

#include <string>

struct AppState;

// Before anything is read: a home directory too long for the program's paths
// is refused with a message (false, the program ends); a packaged program's new
// home gets its first files, and `note` a message saying where they are.
bool CheckHomeBeforeStart(std::string& note);

// Finds the home directory, creates home/ and cache/ when missing, enters the
// cache, then reads <homeDir>/home/ulvane.ini.
void ReadAllSettings(AppState& app);
void SaveAllSettingsAtExit(AppState& app);
