#pragma once
// The page window's keys for its commands: the platform's standard keys where
// there is one (Back, Forward, Refresh, Open, Print, Copy, Select All, Find,
// Find Next, Find Previous), Ctrl+L for Go to Site,
// Backspace for Back while no form control has the focus, and Alt+T for the
// next window. The menus show the first key of each.

#include <QString>

class QWidget;

// Binds every key to `view` (a key works while the focus is in it).
void AddPageShortcuts(QWidget& view);

// `text` with its shortcut after a tab when command `id` has one.
QString WithPageShortcut(int id, const QString& text);
