#pragma once
// Keyboard accelerators of a window: a key that runs a command id through the
// routing, but only while the command is enabled (as its menu item would be).

#include <QKeySequence>
#include <functional>

class QWidget;

// `allowed`, when given, is asked at each press: false lets the key do nothing.
void AddAccelerator(QWidget* window, const QKeySequence& keys, int commandId,
                    std::function<bool()> allowed = {});
