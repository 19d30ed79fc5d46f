#pragma once
// Pages that the host agent sent gzipped (ulvagent -z): they arrive as
// FILE.gz beside where FILE belongs, and are inflated into FILE before
// anything else reads them, so the cache only ever holds the plain page.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The most a compressed page may inflate to; past it the page is refused
// (a small file that inflates without end would fill the disk).
inline constexpr std::size_t kMaxInflatedBytes = std::size_t{64} << 20;

// The name the agent sends a compressed `file` under.
std::string CompressedNameOf(const std::string& file);

// The bytes of a gzip stream (one or more members), or none when they are
// not gzip, are damaged or cut short, or would inflate past `limit`.
std::optional<std::vector<std::uint8_t>> InflateGzip(std::span<const std::uint8_t> gzip,
                                                     std::size_t limit = kMaxInflatedBytes);

enum class ArrivalForm {
    Plain,     // no FILE.gz arrived: FILE is as the host sent it (or absent)
    Inflated,  // FILE.gz arrived and is now FILE; the .gz is gone
    Damaged,   // FILE.gz arrived but could not be inflated; both are gone
};

// Inflates FILE.gz in `cacheDir` into FILE (written beside it and renamed
// over, so FILE is never half written) and removes the .gz.
ArrivalForm InflateArrival(const std::string& cacheDir, const std::string& file);
