/*
 * Fills in and limits the names under which a page is opened, falling back from title to address
 * to path.
 */
#include "document/core/save/OpenRules.h"

namespace {

constexpr std::size_t kTitleMax = 255;
constexpr std::size_t kAddressMax = 255;

std::string Cut(const std::string& text, std::size_t limit)
{
    return text.size() > limit ? text.substr(0, limit) : text;
}

}  // namespace

PageNames NamesBeforeParse(const std::string& path, const std::optional<PageNames>& historyEntry,
                           PageNames current)
{
    if (historyEntry)
        current = *historyEntry;
    // The address is settled first because an empty title borrows it. Cutting comes last, so a
    // 300-character path standing in for both ends up as 255 characters in each.
    if (current.currentAddress.empty())
        current.currentAddress = path;
    if (current.title.empty())
        current.title = current.currentAddress;
    return {Cut(current.title, kTitleMax), Cut(current.currentAddress, kAddressMax)};
}

std::string TitleAfterParse(const std::string& parsedTitle, const std::string& currentAddress)
{
    return Cut(parsedTitle.empty() ? currentAddress : parsedTitle, kTitleMax);
}

std::string ReadingFileStatus(const std::string& path) { return "Reading file: " + path + " ... "; }
