#pragma once
// The Terminal menu's commands and their menu states, bound on the view.

#include "comm/terminal/TerminalCommandIds.h"

class CMyCommView;

void BindTerminalCommands(CMyCommView& view);

// An accelerator runs its command only when the command is enabled, as the
// menu item would.
void RunTerminalAccelerator(int id);
