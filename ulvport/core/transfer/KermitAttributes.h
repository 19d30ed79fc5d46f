#pragma once
// The attribute packet: what the sender tells about a file before its data,
// in printable characters that travel without prefixing.
// We send the exact size, the date and the binary file type, and read the
// size, the date and whether the file comes as text.

#include <cstdint>
#include <string>

namespace ulvport::kermit {

struct FileAttributes {
    int64_t size = -1;      // exact length in bytes; -1 not given
    int64_t modified = -1;  // seconds since 1970 (UTC); -1 not given
    bool text = false;      // sent as text: lines end in CR LF on the line
};

// The (unencoded) attribute field for a file.
std::string WriteAttributes(const FileAttributes& attributes);
// Unknown attributes are skipped; a damaged list yields what came before it.
FileAttributes ReadAttributes(const std::string& field);

} // namespace ulvport::kermit
