#pragma once
// Where the program keeps its files. ULVANE_HOME wins; a program in the bin
// directory of an installer's tree (one that holds home/) uses that tree; any
// other start, a packaged program in /usr/bin included, uses the per-user data
// directory.

#include <cstddef>
#include <string>

struct HomeDirectoryInputs {
    std::string ulvaneHome;    // $ULVANE_HOME, empty when unset
    std::string executableDir; // directory of the running program
    std::string xdgDataHome;   // $XDG_DATA_HOME, empty when unset
    std::string userHome;      // $HOME
};

// Every path the program keeps is held in 127 characters, the home directory too.
inline constexpr std::size_t kHomeDirectoryLimit = 127;

// The home directory, without a trailing slash and never cut: a caller refuses
// one longer than kHomeDirectoryLimit (HomeDirectoryTooLongMessage).
std::string FindHomeDirectory(const HomeDirectoryInputs& in);

// The text shown when the home directory does not fit; empty when it does.
std::string HomeDirectoryTooLongMessage(const std::string& home);

// Creates <home>, <home>/home, <home>/download and <home>/cache when missing and
// makes the cache the current directory. Returns false when the cache could not be entered; the
// program then goes on in whatever directory it is in.
bool PrepareHomeDirectory(const std::string& home);

// The inputs of this process (environment and /proc/self/exe).
HomeDirectoryInputs CurrentHomeDirectoryInputs();
