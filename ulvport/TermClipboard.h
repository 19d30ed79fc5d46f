// Copy from the terminal to the clipboard: the comm object hands out the
// selection with a line end after every line; the last one is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QClipboard;

namespace ulvport {

using SelectionLengthFunction = std::function<int32_t()>;
using SelectedTextFunction = std::function<int32_t(char* buffer, int32_t size)>;

// The text Copy puts on the clipboard; nullopt when there is nothing to copy.
std::optional<std::string> TextToCopy(const SelectionLengthFunction& length, const SelectedTextFunction& text);

// Puts that text on the clipboard; false when there was nothing to copy.
bool CopySelectionToClipboard(const SelectionLengthFunction& length, const SelectedTextFunction& text,
                              QClipboard& clipboard);

}  // namespace ulvport
