#pragma once
// The text the terminal shows when it first comes up, with its colours.

#include <string>

std::string TerminalStartBanner();
