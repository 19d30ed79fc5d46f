#pragma once
// ClipboardAccess over the desktop clipboard (plain text, UTF-8 both ways).

#include "comm/terminal/TerminalClipboard.h"

class QtClipboardAccess final : public ClipboardAccess {
public:
    bool HasText() override;
    bool Open() override;
    bool Empty() override;
    bool SetText(const std::string& utf8) override;
    std::optional<std::string> GetText() override;
    bool Close() override;
};
