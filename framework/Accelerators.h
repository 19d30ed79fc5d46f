#pragma once
// Keyboard accelerators of a window: a key that runs a command id through the
// routing, but only while the command is enabled (as its menu item would be).

#include <QKeySequence>

class QWidget;

void AddAccelerator(QWidget* window, const QKeySequence& keys, int commandId);
