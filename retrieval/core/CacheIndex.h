#pragma once
// The cache index: "index" in the cache directory, one line per cached
// document, "<address> <file name>\n", only ever appended to; the first line
// that matches wins. Every function takes the cache directory and fails
// quietly: a broken index only means the document is fetched again.

#include <optional>
#include <string>
#include <vector>

// The file recorded for `address`, when `useLocalCache` is on and the index has
// it. An address and the same address with a final "/" find each other.
// Lines are read in 256-byte pieces, so the tail of an overlong line is never
// taken for an entry.
std::optional<std::string> CacheLookup(const std::string& cacheDir, const std::string& address,
                                       bool useLocalCache = true);

// Appends "<address> <file>\n" unless the address already has an entry (looked
// up with the cache forced on). Returns true when the index holds the address
// afterwards. The line goes in whole or not at all (a full disk leaves the
// index as it was), and never onto the end of an unfinished last line. An address with a space or a line break, or a file name that is
// not a bare name, is not recorded.
bool CacheRecord(const std::string& cacheDir, const std::string& address, const std::string& file);

// The addresses of the index in file order (the text before each line's first
// space), as the Clean Cache Files list shows them.
std::vector<std::string> ReadIndexAddresses(const std::string& cacheDir);

// Removes the index lines at the given positions (as returned by
// ReadIndexAddresses, in any order) and deletes their files. The other lines
// keep their order; the new index is written to "index.tmp" and renamed over
// "index". Returns false when the index could not be rewritten (it is then
// left as it was).
bool CleanCacheEntries(const std::string& cacheDir, const std::vector<size_t>& positions);

// Deletes every file the index names (a ".bmp" also takes the ".gif" of the
// same name with it), then the index itself.
void CleanAll(const std::string& cacheDir);

// Names of the index and of its temporary copy.
extern const char* const kCacheIndexName;
extern const char* const kCacheIndexTempName;
