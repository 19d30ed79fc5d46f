#pragma once
// The data subpacket of ZFILE: the name, a NUL, then "size mtime mode serial
// files-left bytes-left" in decimal and octal, every field optional.

#include <cstdint>
#include <string>
#include <vector>

namespace ulvport::zmodem {

struct FileInfo {
    std::string name;
    int64_t size = -1;       // -1 when the sender does not say
    int64_t modified = 0;    // seconds since 1970
    unsigned mode = 0;
    int filesLeft = 0;
    int64_t bytesLeft = 0;
};

FileInfo ParseFileInfo(const std::vector<uint8_t>& data);
std::vector<uint8_t> FormatFileInfo(const FileInfo& info);

} // namespace ulvport::zmodem
