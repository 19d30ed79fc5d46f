#pragma once
// Opening a fetched or local file as the page on display, and starting the
// programs that show other kinds of files.

#include <functional>
#include <string>

// The old page's document closes only once the new one has opened; when the
// open fails, or gives the document already on display, the old address
// stays. A page on display from the same file is read again when `fresh`.
bool OpenPageFile(const std::string& file, const std::string& address, bool replace, bool fresh);

// Reads the page on display again from its file (the page window's Reload of
// a local page); installed at start-up.
std::function<void(const std::string& path)>& RereadPageHook();

// The path of a file name in the cache directory, or the path itself.
std::string CachePath(const std::string& file);
