#pragma once
// Chooses the cache file name for an address that is about to be fetched:
// short 8.3 names taken from the address, or "html<n>.htm" from a counter that
// starts at 0 with the program and only grows.

#include <cstdint>
#include <string>

class CacheNamer {
public:
    // A name that no file of `cacheDir` has yet. With `useLocalCache` off, an
    // address the index already knows keeps its old name. Every name is a bare
    // name that can be typed on the host's command line as it is. Empty only
    // when every candidate is taken.
    std::string NewName(const std::string& cacheDir, const std::string& address, bool useLocalCache);

    uint16_t counter() const { return m_counter; }

private:
    std::string NameFromHost(const std::string& address);
    std::string NameFromSegment(const std::string& segment);
    std::string NextCounterName();

    uint16_t m_counter = 0;  // numbers html0.htm, html1.htm, ...
};

// A name beside `file` in `cacheDir` that no file has yet, for receiving a new
// copy of `file` before it replaces the old one: "tmp" + a number + the
// extension of `file`, as bare as every cache name. Empty when none is free.
std::string CacheTemporaryName(const std::string& cacheDir, const std::string& file);

// The program's one namer (its counter lives for the whole run).
CacheNamer& TheCacheNamer();

// CacheNewName(address) of the program: TheCacheNamer().NewName(...).
std::string CacheNewName(const std::string& cacheDir, const std::string& address, bool useLocalCache);
