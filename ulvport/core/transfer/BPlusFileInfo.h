#pragma once
// The file information packet ("TI") a B+ file sender may send before the
// data: data type, compression (none), the length and dates as decimal
// fields, then the file's own name behind a length byte.

#include <cstdint>
#include <optional>
#include <string>

namespace ulvport::bplus {

struct FileInfo {
    int64_t length = -1;
    int64_t modified = 0;  // seconds since 1970, 0 unknown
    std::string name;
};

// The whole packet, "TI" first.
std::string EncodeFileInfo(const FileInfo& info);
// From the whole packet; nullopt when its fields cannot be read.
std::optional<FileInfo> DecodeFileInfo(const std::string& packet);

} // namespace ulvport::bplus
