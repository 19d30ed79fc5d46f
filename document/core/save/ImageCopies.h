#pragma once
// After Save as HTML: copies of the page's images beside the saved file, so
// that the saved tags' bare names find them.

#include <string>
#include <vector>

// Each image is a bare cache file name (taken from <homeDir>/cache/) or an
// absolute path. An image whose directory the save target lies in (compared
// without regard to case, as a prefix of the target path) is already where
// the page will look for it and is not copied. A copy that cannot be made is
// skipped, and so is one that would land on the saved page itself. Returns
// the number of files copied.
int CopyImagesBeside(const std::vector<std::string>& images, const std::string& saveTargetPath,
                     const std::string& homeDir);

// Copies a file in 256-byte blocks. False, and no destination left behind,
// when either file cannot be opened or written, or both name the same file.
bool CopyFileInBlocks(const std::string& from, const std::string& to);
