#pragma once
// Text digests for comparing two passes in tests and fuzzing: what a pass
// wrote into the page model (link boxes, image places, control boxes), and
// the drawing calls of a recording device with the font and colours each
// one was drawn in (so that two logs that differ only in redundant font or
// colour changes compare equal).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "display/core/RecordingDevice.h"
#include "document/core/PageModel.h"

std::string ModelBoxesDigest(const PageModel& model);

// Passes read boxes that earlier passes wrote (a link's box decides whether
// its start is replayed), so two passes compare only from the same boxes.
struct SavedBoxes {
    std::vector<HtmlAnchor> anchors;
    std::vector<HtmlImage> images;
    std::vector<std::array<std::int32_t, 4>> controls;  // inputs, text areas, selects in form order
};
SavedBoxes SaveBoxes(const PageModel& model);
void RestoreBoxes(PageModel& model, const SavedBoxes& saved);
std::vector<std::string> DrawnCalls(const RecordingDevice& dc);
