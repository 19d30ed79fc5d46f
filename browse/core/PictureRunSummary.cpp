#include "browse/core/PictureRunSummary.h"

namespace {

std::string Pictures(int count) { return std::to_string(count) + (count == 1 ? " picture" : " pictures"); }

// A message box's text on one line of the status bar.
std::string OneLine(const std::string& text)
{
    std::string line;
    for (char c : text) {
        const bool control = static_cast<unsigned char>(c) < 32;
        if (control && (line.empty() || line.back() == ' '))
            continue;
        line += control ? ' ' : c;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

}  // namespace

std::string PictureRunSummary(const PictureRunCounts& counts)
{
    std::string text = "Document Done.";
    if (counts.failed > 0) {
        text += " " + Pictures(counts.failed) + " could not be fetched";
        const std::string why = OneLine(counts.lastMessage);
        if (!why.empty())
            text += " (" + why + ")";
        text += ".";
    }
    if (counts.skipped > 0)
        text += " " + Pictures(counts.skipped) + " too large, not fetched (Load Skipped Pictures fetches them).";
    return text;
}
