#pragma once
// What opening a page file decides before and after the parse: the page's
// title and address, and whether the page goes into the history. The page
// document runs the steps; these functions hold the rules.

#include <optional>
#include <string>

struct PageNames {
    std::string title;           // at most 255 characters
    std::string currentAddress;  // at most 255 characters
};

// Before the parse. The history's entry for the path, when it has one, brings
// back that entry's title and address; an empty address becomes the path
// itself, an empty title the address.
PageNames NamesBeforeParse(const std::string& path, const std::optional<PageNames>& historyEntry,
                           PageNames current);

// After the parse, which clears the title: a page without title text is
// called by its address.
std::string TitleAfterParse(const std::string& parsedTitle, const std::string& currentAddress);

// The Reload command opens the page again without recording it a second time.
inline bool ShouldRecordPage(bool reloading) { return !reloading; }

// The status text shown while the file is read.
std::string ReadingFileStatus(const std::string& path);
