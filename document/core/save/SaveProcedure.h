#pragma once
// The rules of the page window's two save commands, apart from the file
// dialog: the name proposed, the names refused, and a write that never leaves
// a half-written file behind.

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "document/core/save/AddressServices.h"

class FormControlState;
class PageModel;

enum class SaveMode {
    Html = 1,   // the page's source with its image tags naming local copies
    Ascii = 2,  // a plain-text rendering
};

// The name offered in the save dialog: the document's own path, with its last
// three characters replaced by "txt" unless `replaceFlag` is set (Save as HTML
// sets it, Save as ASCII does not).
std::string ProposeSaveName(const std::string& ownPath, bool replaceFlag);

// Saving over the document's own file is refused: under the same name, or
// under another name for the same file.
bool IsDocumentOwnFile(const std::string& chosenPath, const std::string& ownPath);

// Writes `target` through `write`: into a new file beside it, renamed over
// the target only once `write` returned true and every byte reached the disk.
// On any failure the new file is removed and an existing target is left as
// it was. A missing directory fails.
bool WriteFileReplacing(const std::string& target, const std::function<bool(std::ostream&)>& write);

// Save as HTML of the document whose own file is `ownPath`, to `target`; then
// the page's images are copied beside the target. False when `ownPath` cannot
// be read or the target cannot be written (no image is copied then).
struct HtmlSaveContext {
    std::string currentAddress;
    std::string homeDir;
    AddressServices services;
};
bool SaveHtmlCopy(const std::string& ownPath, const std::string& target, const HtmlSaveContext& context);

// Save as ASCII of `model` to `target`.
bool SavePageText(PageModel& model, std::string_view currentAddress, const FormControlState& controls,
                  const std::string& target);

// Message texts of the save commands and of the page window.
extern const char* const kSaveHtmlFailedMessage;
extern const char* const kSaveAsciiFailedMessage;
extern const char* const kNoCacheDirectoryMessage;
extern const char* const kPageWindowCloseRefusal;
