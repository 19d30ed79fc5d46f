#pragma once
// Open Local (57601): a local HTML file chosen in the "File Open" dialog
// becomes the page on display, under the address "file://" + its path.

#include <QString>
#include <functional>
#include <optional>

// The file dialog; tests answer it. None when cancelled.
std::function<std::optional<QString>()>& OpenLocalChooser();

void OpenLocal();

// Opens a local page file in place of the page on display; false when it
// could not be read (the page on display and its address then stay).
bool OpenLocalPage(const QString& path);

extern const char* const kNoProgramCacheDirectoryMessage;
