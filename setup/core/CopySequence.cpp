/*
 * Walks a list of paths, one Tick for each step, with the copying one step behind the
 * announcement; n files take n + 1 ticks.
 */
#include "setup/core/CopySequence.h"

#include <utility>

namespace ulv::setup {

std::string CopyingText(const std::string& sourcePath)
{
    return "Copying " + sourcePath + " ...";
}

CopySequence::CopySequence(std::vector<std::string> sourcePaths) : m_sourcePaths(std::move(sourcePaths)) {}

CopyTick CopySequence::Tick()
{
    CopyTick tick;
    // Ticks after the end repeat the final text and never name a file to copy.
    if (m_done) {
        tick.statusText = kInstallDoneText;
        tick.done = true;
        return tick;
    }
    const long fileCount = static_cast<long>(m_sourcePaths.size());
    if (m_copyIndex >= 0)
        tick.copyIndex = static_cast<std::size_t>(m_copyIndex);
    // With two files the index runs -1, 0, 1: announce file 0, copy 0 and announce 1, copy 1 and
    // finish. An empty list finishes on the first tick, as -1 < -1 is false. The count is signed
    // so that -1 compares correctly.
    if (m_copyIndex < fileCount - 1) {
        tick.statusText = CopyingText(m_sourcePaths[static_cast<std::size_t>(m_copyIndex + 1)]);
    } else {
        tick.statusText = kInstallDoneText;
        tick.done = m_done = true;
    }
    ++m_copyIndex;
    return tick;
}

}  // namespace ulv::setup
