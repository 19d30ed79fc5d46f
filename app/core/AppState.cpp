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

} // namespace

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
