#pragma once
// Download and Upload of the terminal window: the directory the file lands
// in, the file dialogs where the protocol carries no file names and the
// host's receiver started for a ZMODEM upload.

#include <functional>
#include <optional>
#include <string>

class CCommXfr;
class QWidget;

// Asks for a file name; nullopt when the user cancels. `save` chooses a
// name to write, otherwise an existing file to read; the dialog opens in
// `startDirectory` (empty: wherever the dialog likes).
using TransferFileQuestion = std::function<std::optional<std::string>(bool save, const std::string& startDirectory)>;

inline constexpr const char* kNoDownloadDirectory = "Can't find Ulvane download directory !";

// Tests answer the file dialogs themselves; an empty function restores them.
void SetTransferFileResponder(TransferFileQuestion responder);

// Receives into `downloadDirectory` (made again when it has gone); a name
// asked for is asked in that directory.
void RunDownload(CCommXfr& comm, const std::string& downloadDirectory, QWidget* dialogParent);
// A sender's ZRQINIT arrived on the terminal (`headerAfterZdle`: what followed
// its ZDLE): a ZMODEM receive into `downloadDirectory`, as Download with
// ZMODEM would start it. Asks nothing, as the bytes are still arriving.
enum class AutoDownloadStart { Started, NoDirectory, NotStarted };
AutoDownloadStart RunAutoZmodemDownload(CCommXfr& comm, const std::string& downloadDirectory,
                                        const std::string& headerAfterZdle);
// Sends a file; the dialog asking for it opens in `startDirectory`.
void RunUpload(CCommXfr& comm, const std::string& startDirectory, QWidget* dialogParent);

// The protocol choices are offered while no transfer runs; Download and
// Upload also need the line open.
bool TransferCommandsEnabled(const CCommXfr& comm);
bool ProtocolChoiceEnabled(const CCommXfr& comm);
