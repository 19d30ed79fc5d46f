/*
 * Fetches the selected text through two callbacks, the length first and then the bytes, and hands
 * it to the clipboard as UTF-8.
 */
#include "ulvport/TermClipboard.h"

#include <QClipboard>
#include <QString>

#include <vector>

namespace ulvport {

namespace {

constexpr int32_t kBufferSlack = 50;

}  // namespace

std::optional<std::string> TextToCopy(const SelectionLengthFunction& length, const SelectedTextFunction& text)
{
    const int32_t expected = length();
    // The upper bound keeps expected + kBufferSlack from overflowing.
    if (expected <= 0 || expected > INT32_MAX - kBufferSlack)
        return std::nullopt;
    // The callback is told only the expected size, so the slack stays as zeroed room behind it.
    std::vector<char> buffer(static_cast<size_t>(expected) + kBufferSlack, '\0');
    const int32_t copied = text(buffer.data(), expected);
    if (copied <= 0)
        return std::nullopt;
    // The final line end (CR LF) is not part of what the user meant to copy.
    const int32_t keep = std::min(copied, expected) >= 2 ? std::min(copied, expected) - 2 : 0;
    // Ten characters plus CR LF report 12 copied bytes, and 10 are kept.
    return std::string(buffer.data(), static_cast<size_t>(keep));
}

bool CopySelectionToClipboard(const SelectionLengthFunction& length, const SelectedTextFunction& text,
                              QClipboard& clipboard)
{
    const std::optional<std::string> copy = TextToCopy(length, text);
    if (!copy)
        return false;
    clipboard.setText(QString::fromUtf8(copy->data(), static_cast<qsizetype>(copy->size())));
    return true;
}

}  // namespace ulvport
