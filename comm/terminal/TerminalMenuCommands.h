#pragma once
// The Terminal menu's commands and their menu states, bound on the view.

#include "comm/terminal/TerminalCommandIds.h"

class CMyCommView;
struct CommContext;

// The handlers keep the objects of `context` by reference; they outlive the view.
void BindTerminalCommands(CMyCommView& view, const CommContext& context);

