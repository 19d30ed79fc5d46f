#pragma once
// The history commands of the page window: Home Page, Previous and Next, and
// a title picked in the address list. Each opens the entry's file again (the
// load records it once more at the end of the log), replaces the page
// document, brings the page back to where it was scrolled, and puts the
// history's indexes back where the command says.

#include <string>

#include "state/core/PageHistory.h"

class CommandTarget;
class FwDocument;

void GoHistory(HistoryMove move);
void GoHome();
void GoPrevious();
void GoNext();
// The address list's choice; a title no entry carries does nothing.
void GoToTitle(const std::string& title);

// The new page view takes the entry's range, then its position through the
// thumb request and the history's code 10.
void RestorePagePosition(FwDocument* document, const HistoryEntry& entry);

// Binds 32791, 32792 and 32793 with their enabling rules.
void RegisterHistoryCommands(CommandTarget& app);
