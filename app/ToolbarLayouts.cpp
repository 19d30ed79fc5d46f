#include "app/ToolbarLayouts.h"

#include "resources/CommandIds.h"

namespace {
using L = FrameServices::ToolbarLayout;

constexpr ToolbarEntry kStartUp[] = {
    {Cmd::HomePage}, {Cmd::Previous}, {Cmd::Next}, {0},
    {FwCmd::FileOpen}, {Cmd::OpenRemote}, {Cmd::HotSite},
    {0, 6}, {0, kAddressListWidth}, {0, 12},
    {Cmd::StopTransfer}, {0}, {0}, {0}, {FwCmd::FilePrint}, {FwCmd::AppAbout},
};

constexpr ToolbarEntry kPageView[] = {
    {Cmd::HomePage}, {Cmd::Previous}, {Cmd::Next}, {Cmd::Reload}, {0},
    {Cmd::OpenRemote}, {Cmd::HotSite},
    {0, 6}, {0, kAddressListWidth}, {0, 12},
    {Cmd::StopTransfer}, {0}, {Cmd::NextWindow}, {0}, {Cmd::PhoneBook}, {Cmd::ManualDial}, {0},
    {FwCmd::HelpIndex},
};

constexpr ToolbarEntry kTerminalView[] = {
    {Cmd::ComPortSetup}, {0}, {0}, {Cmd::TerminalPhoneBook}, {Cmd::ManualDial}, {Cmd::HangUp},
    {0}, {0}, {Cmd::Download}, {Cmd::Upload}, {0}, {0}, {Cmd::NextWindow}, {0}, {0},
    {FwCmd::HelpIndex},
};

constexpr ToolbarEntry kPhoneBookView[] = {
    {Cmd::PhoneBookDial}, {0}, {0}, {Cmd::PhoneBookModify}, {0}, {0}, {Cmd::PhoneBookSave}, {0}, {0},
    {FwCmd::HelpIndex},
};
} // namespace

std::span<const ToolbarEntry> ToolbarLayoutEntries(FrameServices::ToolbarLayout layout)
{
    switch (layout) {
    case L::StartUp: return kStartUp;
    case L::PageView: return kPageView;
    case L::TerminalView: return kTerminalView;
    case L::PhoneBookView: return kPhoneBookView;
    }
    return kStartUp;
}
