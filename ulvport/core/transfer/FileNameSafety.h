#pragma once
// Names that come from the other side of the line are reduced to a bare file
// name before anything is written: directory parts (either slash), "..",
// absolute paths and control characters go; what is left is cut to 127 bytes.

#include <string>

namespace ulvport {

// Never empty, never "." or "..", never containing '/' or '\\'.
std::string BareFileName(const std::string& received);

// The name a sender offers for a local file: its path's last part.
std::string PathBaseName(const std::string& path);

} // namespace ulvport
