#pragma once
// Copy from the terminal's selection to the clipboard and paste from the
// clipboard to the line, step by step with a message for every step that
// fails. The clipboard is reached through ClipboardAccess so that each
// failure can be shown to work.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class ClipboardAccess {
public:
    virtual ~ClipboardAccess() = default;
    virtual bool HasText() = 0;
    virtual bool Open() = 0;
    virtual bool Empty() = 0;
    virtual bool SetText(const std::string& utf8) = 0;
    // nullopt when the clipboard's data cannot be had.
    virtual std::optional<std::string> GetText() = 0;
    virtual bool Close() = 0;
};

struct CopySource {
    std::function<std::int32_t()> selectionLength;
    std::function<std::int32_t(char* buffer, std::int32_t size)> selectedText;
};

using ShowMessage = std::function<void(const char* text)>;
using SendToLine = std::function<void(const std::string& bytes)>;

// Puts the selection on the clipboard without its final line end. True when
// the clipboard now holds it.
bool CopySelection(const CopySource& source, ClipboardAccess& clipboard, const ShowMessage& show);

// Sends the clipboard's text with every carriage return left out (up to the
// first zero byte, if any). True when something was sent.
bool PasteClipboard(ClipboardAccess& clipboard, const SendToLine& send, const ShowMessage& show);

// The clipboard text as it goes to the line: no carriage returns, cut at a zero byte.
std::string PastedBytes(const std::string& text);
