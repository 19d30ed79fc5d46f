#include "retrieval/core/CacheNaming.h"

#include <sys/stat.h>

#include "retrieval/core/AddressText.h"
#include "retrieval/core/CacheIndex.h"

namespace {

// Names the cache directory uses for itself, or that a host sends instead of
// a document: never given to a fetched document.
bool IsReservedName(const std::string& name)
{
    static const char* const reserved[] = {"index", "index.tmp", "error.msg", "confirm.msg",
                                           "prompt.msg", "passwd.msg", "userpw.msg"};
    for (const char* r : reserved)
        if (name == r)
            return true;
    return false;
}

bool IsTaken(const std::string& cacheDir, const std::string& name)
{
    struct stat info {};
    return IsReservedName(name) || ::stat((cacheDir + "/" + name).c_str(), &info) == 0;
}

bool IsBaseCharacter(char c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '-' || c == '_'; }

// Up to `limit` base characters from `from`; a leading '-' would read as an
// option on the host, so those are skipped.
std::string TakeBase(const std::string& text, size_t from, size_t limit)
{
    while (from < text.size() && text[from] == '-')
        ++from;
    std::string base;
    for (size_t i = from; i < text.size() && base.size() < limit && IsBaseCharacter(text[i]); ++i)
        base += text[i];
    return base;
}

// "." and the letters after the segment's last ".", four characters at most.
std::string TakeExtension(const std::string& segment)
{
    const size_t dot = segment.rfind('.');
    if (dot == std::string::npos)
        return ".htm";
    std::string extension = ".";
    for (size_t i = dot + 1; i < segment.size() && extension.size() < 4 && IsAsciiLetter(segment[i]); ++i)
        extension += segment[i];
    return extension.size() > 1 ? extension : ".htm";
}

bool IsHtmExtension(const std::string& extension) { return StartsWithNoCase(extension, ".htm"); }

// The last "/" ends the address, or is the second slash of "scheme://".
bool NamesDirectoryOrHost(const std::string& address, size_t slash)
{
    return slash + 1 == address.size() || (slash >= 2 && address[slash - 1] == '/' && address[slash - 2] == ':');
}

constexpr int kMaxTries = 65536;  // every value of the counter once

}  // namespace

std::string CacheNamer::NextCounterName() { return "html" + std::to_string(m_counter++) + ".htm"; }

// word1.word2.word3 gives word2.htm; a host without a dot takes the counter.
std::string CacheNamer::NameFromHost(const std::string& address)
{
    const size_t dot = address.find('.');
    if (dot != std::string::npos && dot + 1 < address.size()) {
        const std::string word = TakeBase(address, dot + 1, 7);
        if (!word.empty())
            return word + ".htm";
    }
    return NextCounterName();
}

std::string CacheNamer::NameFromSegment(const std::string& segment)
{
    std::string base = TakeBase(segment, 0, 8);
    if (base.empty())
        base = "html" + std::to_string(m_counter);
    return base + TakeExtension(segment);
}

std::string CacheNamer::NewName(const std::string& cacheDir, const std::string& address, bool useLocalCache)
{
    if (!useLocalCache)
        if (auto known = CacheLookup(cacheDir, address, true))
            return *known;
    const size_t slash = address.rfind('/');
    const bool whole = slash != std::string::npos && NamesDirectoryOrHost(address, slash);
    const std::string segment = slash == std::string::npos ? address : address.substr(slash + 1);
    std::string name = whole ? NameFromHost(address) : NameFromSegment(segment);
    const std::string extension = name.substr(name.rfind('.'));
    for (int n = 0, tries = 0; IsTaken(cacheDir, name); ++tries) {
        if (tries == kMaxTries)
            return std::string();
        name = IsHtmExtension(extension) || whole ? NextCounterName() : "html" + std::to_string(n++) + extension;
    }
    return name;
}

std::string CacheTemporaryName(const std::string& cacheDir, const std::string& file)
{
    constexpr int kMaxTemporaryTries = 1000;
    const size_t dot = file.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
    for (int n = 0; n < kMaxTemporaryTries; ++n) {
        const std::string name = "tmp" + std::to_string(n) + extension;
        if (!IsTaken(cacheDir, name))
            return name;
    }
    return std::string();
}

CacheNamer& TheCacheNamer()
{
    static CacheNamer namer;
    return namer;
}

std::string CacheNewName(const std::string& cacheDir, const std::string& address, bool useLocalCache)
{
    return TheCacheNamer().NewName(cacheDir, address, useLocalCache);
}
