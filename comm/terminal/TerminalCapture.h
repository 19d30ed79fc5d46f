#pragma once
// The Capture command of the terminal window: the first choice asks for a
// file and the form of the log (text lines or raw bytes) and starts it; the
// next choice stops it.

#include <QString>

#include <string>

#include "ulvport/CommObject.h"

class FrameServices;
class QWidget;

// The name filters of the dialog: each is one form of the log.
inline const char* const kCaptureTextFilter = "Text, escapes removed (*)";
inline const char* const kCaptureRawFilter = "Raw bytes (*)";

// Runs the command; `directory` is where the dialog opens.
void RunCaptureCommand(CommObject& comm, FrameServices& frame, const std::string& directory, QWidget* dialogParent);
