#pragma once
// Text digests for comparing two passes in tests and fuzzing: what a pass
// wrote into the page model (link boxes, image places, control boxes), and
// the drawing calls of a recording device with the font and colours each
// one was drawn in (so that two logs that differ only in redundant font or
// colour changes compare equal).

#include <string>
#include <vector>

#include "display/core/RecordingDevice.h"
#include "document/core/PageModel.h"

std::string ModelBoxesDigest(const PageModel& model);
std::vector<std::string> DrawnCalls(const RecordingDevice& dc);
