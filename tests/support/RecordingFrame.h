#pragma once
// The main frame's services for tests that build a room's context: every
// status text, toolbar layout and address-list change is kept.

#include <string>
#include <vector>

#include "state/core/FrameServices.h"

class RecordingFrame final : public FrameServices {
public:
    void SetStatusText(const std::string& text) override { statuses.push_back(text); }
    void ShowToolbarLayout(ToolbarLayout layout) override { layouts.push_back(layout); }
    void AddAddressTitle(const std::string& title) override { added.push_back(title); }
    void RemoveAddressTitle(const std::string& title) override { removed.push_back(title); }
    void ClearAddressList() override { ++clears; }

    std::vector<std::string> statuses;
    std::vector<ToolbarLayout> layouts;
    std::vector<std::string> added;
    std::vector<std::string> removed;
    int clears = 0;
};
