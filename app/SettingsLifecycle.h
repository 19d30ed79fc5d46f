#pragma once
// The settings at the two ends of a run: found and read while the main frame is
// built, saved when it is destroyed.

struct AppState;

// Finds the home directory, creates home/ and cache/ when missing, enters the
// cache, then reads <homeDir>/home/ulvane.ini.
void ReadAllSettings(AppState& app);
void SaveAllSettingsAtExit(AppState& app);
