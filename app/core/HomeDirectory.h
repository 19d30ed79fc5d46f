#pragma once
// Where the program keeps its files. ULVANE_HOME wins; an executable in a
// directory named "bin" is an installed tree whose parent is the home; any
// other start uses the per-user data directory.

#include <string>

struct HomeDirectoryInputs {
    std::string ulvaneHome;    // $ULVANE_HOME, empty when unset
    std::string executableDir; // directory of the running program
    std::string xdgDataHome;   // $XDG_DATA_HOME, empty when unset
    std::string userHome;      // $HOME
};

// The home directory (no trailing slash), cut to 127 characters like every path setting.
std::string FindHomeDirectory(const HomeDirectoryInputs& in);

// Creates <home>, <home>/home, <home>/download and <home>/cache when missing and
// makes the cache the current directory. Returns false when the cache could not be entered; the
// program then goes on in whatever directory it is in.
bool PrepareHomeDirectory(const std::string& home);

// The inputs of this process (environment and /proc/self/exe).
HomeDirectoryInputs CurrentHomeDirectoryInputs();
