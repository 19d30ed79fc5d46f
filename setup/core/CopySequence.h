#pragma once
// The copy steps, one per timer tick: each tick copies the file announced by
// the tick before and announces the next, so the user always sees the name of
// the file about to be copied. No I/O here; the caller does the copying.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ulv::setup {

inline constexpr const char* kInstallDoneText = "Ulvane Install Done !";

std::string CopyingText(const std::string& sourcePath);

struct CopyTick {
    std::optional<std::size_t> copyIndex;  // the file to copy on this tick
    std::string statusText;                // the line to show afterwards
    bool done = false;                     // stop the timer, open the closing dialog
};

class CopySequence {
public:
    explicit CopySequence(std::vector<std::string> sourcePaths);

    CopyTick Tick();
    bool Done() const { return m_done; }

private:
    std::vector<std::string> m_sourcePaths;
    long m_copyIndex = -1;
    bool m_done = false;
};

}  // namespace ulv::setup
