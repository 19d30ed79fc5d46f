#pragma once
// The menu bars: the frame's own (no window open) and one per window kind.
// Items appear as their handlers exist; the rooms add theirs through the
// hooks below.

#include <functional>
#include <vector>

class QMenu;
class QMenuBar;

struct MenuItem {
    int id; // 0 for a separator
    const char* text;
};

// Appends the items to the menu as actions bound to their command ids.
void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items);

void BuildFrameMenu(QMenuBar* bar);
void BuildPageMenu(QMenuBar* bar);
void BuildTerminalMenu(QMenuBar* bar);
void BuildPhoneBookMenu(QMenuBar* bar);
