#include "comm/terminal/TerminalClipboard.h"

#include <algorithm>
#include <limits>
#include <new>
#include <vector>

namespace {

// The selection buffer is this much larger than the length asked for.
constexpr std::int32_t kSlack = 50;

constexpr const char* kCannotOpen = "Can not open clipboard!";
constexpr const char* kCannotEmpty = "Can not empty clipboard!";
constexpr const char* kCannotSet = "Can not set clipboard data!";
constexpr const char* kCannotGet = "Can not get clipboard data!";
constexpr const char* kCannotClose = "Can not close clipboard!";

void CloseOrSay(ClipboardAccess& clipboard, const ShowMessage& show)
{
    if (!clipboard.Close())
        show(kCannotClose);
}

std::optional<std::string> SelectionWithoutLineEnd(const CopySource& source)
{
    const std::int32_t length = source.selectionLength();
    if (length <= 0 || length > std::numeric_limits<std::int32_t>::max() - kSlack)
        return std::nullopt;
    std::vector<char> buffer;
    try {
        buffer.assign(static_cast<std::size_t>(length) + kSlack, '\0');
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const std::int32_t copied = std::min(source.selectedText(buffer.data(), length), length);
    if (copied <= 0)
        return std::nullopt;
    // The last line comes with its line end, which is not part of the text.
    return std::string(buffer.data(), static_cast<std::size_t>(std::max(0, copied - 2)));
}

} // namespace

bool CopySelection(const CopySource& source, ClipboardAccess& clipboard, const ShowMessage& show)
{
    const std::optional<std::string> text = SelectionWithoutLineEnd(source);
    if (!text)
        return false;
    if (!clipboard.Open()) {
        show(kCannotOpen);
        return false;
    }
    if (!clipboard.Empty()) {
        show(kCannotEmpty);
        CloseOrSay(clipboard, show);
        return false;
    }
    if (!clipboard.SetText(*text)) {
        show(kCannotSet);
        CloseOrSay(clipboard, show);
        return false;
    }
    CloseOrSay(clipboard, show);
    return true;
}

std::string PastedBytes(const std::string& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (char c : text) {
        if (c == '\0')
            break;
        if (c != '\r')
            bytes += c;
    }
    return bytes;
}

bool PasteClipboard(ClipboardAccess& clipboard, const SendToLine& send, const ShowMessage& show)
{
    if (!clipboard.HasText())
        return false;
    if (!clipboard.Open()) {
        show(kCannotOpen);
        return false;
    }
    const std::optional<std::string> text = clipboard.GetText();
    if (!text) {
        show(kCannotGet);
        CloseOrSay(clipboard, show);
        return false;
    }
    const std::string bytes = PastedBytes(*text);
    if (bytes.empty()) {
        CloseOrSay(clipboard, show);
        return false;
    }
    if (!clipboard.Close()) {
        show(kCannotClose);
        return false;
    }
    send(bytes);
    return true;
}
