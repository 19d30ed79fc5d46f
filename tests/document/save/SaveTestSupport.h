#pragma once
// Shared by the save tests: a scratch folder laid out like a home directory
// (with its cache and index), and the real address services bound to it.

#include <filesystem>
#include <fstream>
#include <string>

#include "document/core/save/AddressServices.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/CacheIndex.h"
#include "retrieval/core/LinkResolver.h"

class ScratchHome {
public:
    ScratchHome()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ulvane-save-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        std::filesystem::create_directories(CacheDir());
    }
    ~ScratchHome()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    const std::string& path() const { return path_; }
    std::string CacheDir() const { return path_ + "/cache"; }
    std::string File(const std::string& relative) const { return path_ + "/" + relative; }

    void Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path file(File(relative));
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Read(const std::string& relative) const
    {
        std::ifstream in(File(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Has(const std::string& relative) const { return std::filesystem::exists(File(relative)); }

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

private:
    std::string path_;
};
