#include "app/core/AppState.h"

namespace {

class NoFrame final : public FrameServices {
public:
    void SetStatusText(const std::string&) override {}
    void ShowToolbarLayout(ToolbarLayout) override {}
    void AddAddressTitle(const std::string&) override {}
    void RemoveAddressTitle(const std::string&) override {}
    void ClearAddressList() override {}
};

FrameServices* installedFrame = nullptr;

// The address list shows the titles of the history, whichever frame is installed.
class AddressListFollower final : public PageHistoryObserver {
public:
    void TitleRecorded(const std::string& title) override { Frame().AddAddressTitle(title); }
    void TitleForgotten(const std::string& title) override { Frame().RemoveAddressTitle(title); }
};

AddressListFollower addressList;

} // namespace

AppState::AppState()
{
    history.SetObserver(&addressList);
}

AppState& TheApp()
{
    static AppState state;
    return state;
}

FrameServices& Frame()
{
    static NoFrame none;
    return installedFrame ? *installedFrame : none;
}

void InstallFrameServices(FrameServices* frame)
{
    installedFrame = frame;
}
