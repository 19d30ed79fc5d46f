#pragma once
// Download and Upload of the terminal window: the directory the file lands
// in, the file dialogs where the protocol carries no file names, the host's
// receiver started for a ZMODEM upload, and the way back to the cache.

#include <functional>
#include <optional>
#include <string>

class CCommXfr;
class QWidget;

// Asks for a file name; nullopt when the user cancels. `save` chooses a
// name to write, otherwise an existing file to read.
using TransferFileQuestion = std::function<std::optional<std::string>(bool save)>;

// Tests answer the file dialogs themselves; an empty function restores them.
void SetTransferFileResponder(TransferFileQuestion responder);

void RunDownload(CCommXfr& comm, QWidget* dialogParent);
void RunUpload(CCommXfr& comm, QWidget* dialogParent);

// The protocol choices are offered while no transfer runs; Download and
// Upload also need the line open.
bool TransferCommandsEnabled(const CCommXfr& comm);
bool ProtocolChoiceEnabled(const CCommXfr& comm);
