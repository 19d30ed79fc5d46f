#pragma once
// Shared by the save tests: a scratch folder laid out like a home directory
// (with its cache and index), and the real address services bound to it.

#include <filesystem>
#include <string>

#include "document/core/save/AddressServices.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/CacheIndex.h"
#include "retrieval/core/LinkResolver.h"
#include "tests/support/ScratchDir.h"

class ScratchHome : public testsupport::ScratchDir {
public:
    ScratchHome() : ScratchDir("ulvane-save") { std::filesystem::create_directories(CacheDir()); }

    std::string CacheDir() const { return path() + "/cache"; }

    // Puts a file into the cache and records it in the index.
    void Cache(const std::string& address, const std::string& name, const std::string& bytes) const
    {
        Write("cache/" + name, bytes);
        CacheRecord(CacheDir(), address, name);
    }

    AddressServices Services() const
    {
        const std::string cacheDir = CacheDir();
        return {
            [](std::string_view link, std::string_view page) { return ResolveLink(link, page); },
            [](std::string_view address) { return NormalizeAddress(address).address; },
            [cacheDir](const std::string& address) { return CacheLookup(cacheDir, address); },
        };
    }
};
