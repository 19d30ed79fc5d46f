#pragma once
// The terminal window's Font command: the font dialog preset to the
// document's font; a confirmed choice goes to the document and the settings.

class CCommDoc;
class QWidget;

// True when the user confirmed a font (the document's font is then rebuilt).
bool ChooseTerminalFont(CCommDoc& document, QWidget* parent);
