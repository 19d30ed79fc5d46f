#pragma once
// The help page shipped inside the program.

#include <QByteArray>

// The page's HTML, as compiled in from resources/help.
QByteArray HelpPageText();
