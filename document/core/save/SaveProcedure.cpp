/*
 * Carries out both save commands on top of one routine, WriteFileReplacing, which hands a scratch
 * stream to a callback and replaces the target if the writing succeeded. The HTML save fills the
 * stream from the page's own file and collects the image names for copying afterwards; the ASCII
 * save renders the page model into it.
 */
#include "document/core/save/SaveProcedure.h"

#include <filesystem>
#include <fstream>

#include "document/core/save/AsciiWriter.h"
#include "document/core/save/HtmlWriter.h"
#include "document/core/save/ImageCopies.h"
#include "ulvport/core/FileReplace.h"

const char* const kSaveHtmlFailedMessage = "Save as HTML failed.";
const char* const kSaveAsciiFailedMessage = "Save as ASCII failed.";
const char* const kNoCacheDirectoryMessage = "Can't find Ulvane cache directory !";
const char* const kPageWindowCloseRefusal = "Html Document window is not supposed to be closed!";

namespace {

namespace fs = std::filesystem;

// A name beside `target` that no file has yet.
std::string FreshNameBeside(const std::string& target)
{
    // Tries ".saving", then ".saving1", ".saving2" and so on up to ".saving1000". An empty result
    // means that no name was free or that the lookup itself failed.
    for (int n = 0;; ++n) {
        std::string candidate = target + ".saving" + (n ? std::to_string(n) : std::string());
        std::error_code error;
        if (!fs::exists(candidate, error) && !error)
            return candidate;
        if (error || n > 999)
            return std::string();
    }
}

void RemoveQuietly(const std::string& path)
{
    std::error_code ignored;
    fs::remove(path, ignored);
}

}  // namespace

std::string ProposeSaveName(const std::string& ownPath, bool replaceFlag)
{
    if (replaceFlag)
        return ownPath;
    // "page.htm" becomes "page.txt"; a path shorter than three characters becomes just "txt", as
    // the subtraction would otherwise wrap around.
    const std::size_t keep = ownPath.size() < 3 ? 0 : ownPath.size() - 3;
    return ownPath.substr(0, keep) + "txt";
}

bool IsDocumentOwnFile(const std::string& chosenPath, const std::string& ownPath)
{
    if (chosenPath == ownPath)
        return true;
    std::error_code error;
    return fs::equivalent(chosenPath, ownPath, error) && !error;
}

bool WriteFileReplacing(const std::string& target, const std::function<bool(std::ostream&)>& write)
{
    const std::string scratch = FreshNameBeside(target);
    if (scratch.empty())
        return false;
    std::ofstream out(scratch, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    const bool written = write(out);
    // Closed before the test because the flush can still fail, and before the replacement so that
    // the scratch file is complete.
    out.close();
    if (!written || !out) {
        RemoveQuietly(scratch);
        return false;
    }
    std::error_code error;
    // A file saved over keeps its permissions.
    const fs::file_status previous = fs::status(target, error);
    if (!error && fs::exists(previous))
        fs::permissions(scratch, previous.permissions(), error);
    return ulvport::ReplaceFileWith(scratch, target);
}

bool SaveHtmlCopy(const std::string& ownPath, const std::string& target, const HtmlSaveContext& context)
{
    std::ifstream source(ownPath, std::ios::binary);
    if (!source)
        return false;
    std::vector<std::string> images;
    const bool saved = WriteFileReplacing(target, [&](std::ostream& out) {
        images = WriteHtmlCopy(source, out, context.currentAddress, context.services);
        return !source.bad();
    });
    // The page must be in place first: CopyImagesBeside compares each destination with the saved
    // file to avoid overwriting it.
    if (saved)
        CopyImagesBeside(images, target, context.homeDir);
    return saved;
}

bool SavePageText(PageModel& model, std::string_view currentAddress, const FormControlState& controls,
                  const std::string& target)
{
    return WriteFileReplacing(target, [&](std::ostream& out) {
        WritePageAsText(model, currentAddress, controls, out);
        // Failed writes are left to WriteFileReplacing, which checks the stream after closing it.
        return true;
    });
}
