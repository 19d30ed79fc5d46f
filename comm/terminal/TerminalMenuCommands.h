#pragma once
// The Terminal menu's commands and their menu states, bound on the view.

#include "comm/terminal/TerminalCommandIds.h"

class CMyCommView;

void BindTerminalCommands(CMyCommView& view);

