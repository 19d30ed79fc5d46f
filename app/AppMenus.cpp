#include "app/AppMenus.h"

#include <QMenu>
#include <QMenuBar>

#include "framework/FwApplication.h"
#include "resources/CommandIds.h"

void AddMenuItems(QMenu* menu, const std::vector<MenuItem>& items)
{
    for (const MenuItem& item : items) {
        if (item.id == 0)
            menu->addSeparator();
        else
            menu->addAction(FwApp()->CommandAction(item.id, item.text, menu));
    }
}

namespace {

void AddOptionsMenu(QMenuBar* bar)
{
    QMenu* options = bar->addMenu("&Options");
    QMenu* transfer = options->addMenu("&Transfer Dialog Type");
    AddMenuItems(transfer, {{Cmd::TransferDialogNone, "&None"},
                            {Cmd::TransferDialogSimple, "&Simple"},
                            {Cmd::TransferDialogComprehensive, "&Comprehensive"}});
    QMenu* tickle = options->addMenu("Host &Tickle Interval");
    AddMenuItems(tickle, {{Cmd::TickleNone, "&None"},
                          {Cmd::Tickle10Seconds, "10 &Seconds"},
                          {Cmd::Tickle30Seconds, "&30 Seconds"},
                          {Cmd::Tickle1Minute, "&1 Minute"},
                          {Cmd::Tickle5Minutes, "&5 Minutes"},
                          {Cmd::Tickle10Minutes, "1&0 Minutes"}});
    AddMenuItems(options, {{0, ""}, {Cmd::SaveSettingsOnExit, "&Save Settings On Exit"}});
}

void AddWindowMenu(QMenuBar* bar)
{
    QMenu* window = bar->addMenu("&Window");
    AddMenuItems(window, {{FwCmd::WindowCascade, "&Cascade"},
                          {FwCmd::WindowTileHorz, "&Tile"},
                          {FwCmd::WindowArrange, "&Arrange Icons"}});
}

void AddHelpMenu(QMenuBar* bar)
{
    QMenu* help = bar->addMenu("&Help");
    AddMenuItems(help, {{FwCmd::AppAbout, "&About ULVANE..."}});
}

void AddFileMenu(QMenuBar* bar)
{
    QMenu* file = bar->addMenu("&File");
    AddMenuItems(file, {{FwCmd::AppExit, "E&xit"}});
}

} // namespace

void BuildFrameMenu(QMenuBar* bar)
{
    AddFileMenu(bar);
    AddOptionsMenu(bar);
    AddHelpMenu(bar);
}

void BuildPageMenu(QMenuBar* bar)
{
    AddFileMenu(bar);
    AddOptionsMenu(bar);
    AddWindowMenu(bar);
    AddHelpMenu(bar);
}

void BuildTerminalMenu(QMenuBar* bar)
{
    AddFileMenu(bar);
    AddOptionsMenu(bar);
    AddWindowMenu(bar);
    AddHelpMenu(bar);
}

void BuildPhoneBookMenu(QMenuBar* bar)
{
    AddFileMenu(bar);
    AddWindowMenu(bar);
    AddHelpMenu(bar);
}
