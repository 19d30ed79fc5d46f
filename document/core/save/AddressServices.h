#pragma once
// The address and cache services the loading and saving code needs, handed in
// as callbacks so that the document room depends on no retrieval code. The
// page window binds them to the real link resolution, normalising and cache
// index; tests may bind them to anything.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct AddressServices {
    // The absolute address of a relative link found on the page at `pageAddress`.
    std::function<std::string(std::string_view link, std::string_view pageAddress)> resolveLink;
    // The address as it is fetched and recorded in the cache index.
    std::function<std::string(std::string_view address)> normalizeAddress;
    // The cache file name (a bare name in the cache directory) recorded for
    // `address`, or none; answers none when the local cache is switched off.
    std::function<std::optional<std::string>(const std::string& address)> cacheLookup;
};

// An image source made absolute against the page's address (unless it holds
// "://" already) and normalised. A missing service leaves that step out.
std::string AbsoluteImageAddress(std::string_view src, std::string_view pageAddress,
                                 const AddressServices& services);

// The cached file of a remote address, or none (also for every other address).
std::optional<std::string> CachedFileOf(const std::string& address, const AddressServices& services);

// "http://", "ftp://" or "gopher://" in any case: an address fetched from the host.
bool IsRemoteAddress(std::string_view address);

// A local address "file://" + absolute path: the path, keeping its leading "/".
// Any other text is taken as a path already and given back unchanged.
std::string LocalPathOf(std::string_view address);

// ASCII-only helpers of the save code: the locale never changes a letter here.
std::string AsciiLowered(std::string_view text);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
