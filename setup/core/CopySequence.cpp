#include "setup/core/CopySequence.h"

#include <utility>

namespace ulv::setup {

std::string CopyingText(const std::string& sourcePath)
{
    return "Copying " + sourcePath + " ...";
}

CopySequence::CopySequence(std::vector<std::string> sourcePaths) : sourcePaths_(std::move(sourcePaths)) {}

CopyTick CopySequence::Tick()
{
    CopyTick tick;
    if (done_) {
        tick.statusText = kInstallDoneText;
        tick.done = true;
        return tick;
    }
    const long fileCount = static_cast<long>(sourcePaths_.size());
    if (copyIndex_ >= 0)
        tick.copyIndex = static_cast<std::size_t>(copyIndex_);
    if (copyIndex_ < fileCount - 1) {
        tick.statusText = CopyingText(sourcePaths_[static_cast<std::size_t>(copyIndex_ + 1)]);
    } else {
        tick.statusText = kInstallDoneText;
        tick.done = done_ = true;
    }
    ++copyIndex_;
    return tick;
}

}  // namespace ulv::setup
