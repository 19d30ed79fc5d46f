#pragma once
// Opening a fetched or local file as the page on display, and starting the
// programs that show other kinds of files.

#include <functional>
#include <string>

#include "browse/BrowseContext.h"

// Reads the page on display again from its file (the page window's Reload of
// a local page).
using RereadPage = std::function<void(const std::string& path)>;

// The old page's document closes only once the new one has opened; when the
// open fails, or gives the document already on display, the old address
// stays. A page on display from the same file is read again through
// `reread` when `fresh`.
bool OpenPageFile(const BrowseContext& browse, const RereadPage& reread, const std::string& file,
                  const std::string& address, bool replace, bool fresh);

// The path of a file name in `cacheDir`, or the path itself.
std::string CachePath(const std::string& cacheDir, const std::string& file);
