#pragma once
// Opens the line a LineAddress describes.

#include <memory>

#include "ulvport/core/line/ByteLine.h"
#include "ulvport/core/line/PortsFile.h"

namespace ulvport {

// nullptr when the device is missing, the connection is refused or the
// program cannot start.
std::unique_ptr<ByteLine> OpenLine(const LineAddress& address);

} // namespace ulvport
