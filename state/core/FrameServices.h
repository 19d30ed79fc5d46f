#pragma once
// What the rooms ask of the main frame (the status bar, the toolbar layout,
// the address list) without knowing its window class.

#include <string>

// The main frame implements it; the application installs it at creation.
class FrameServices {
public:
    enum class ToolbarLayout { StartUp, PageView, TerminalView, PhoneBookView };

    virtual ~FrameServices() = default;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void ShowToolbarLayout(ToolbarLayout layout) = 0;
    virtual void AddAddressTitle(const std::string& title) = 0;
    virtual void RemoveAddressTitle(const std::string& title) = 0;
    virtual void ClearAddressList() = 0;
};

