#include "app/OptionCommands.h"

#include <QMdiArea>

#include "app/AboutDialog.h"
#include "app/CMainFrame.h"
#include "app/core/AppState.h"
#include "app/core/Tickle.h"
#include "framework/CommandTarget.h"
#include "framework/FwApplication.h"
#include "resources/CommandIds.h"

namespace {

void BindChoice(CommandTarget& app, int id, int& setting, int value, std::function<void()> after = {})
{
    app.OnCommand(id, [&setting, value, after] {
        if (setting == value)
            return;
        setting = value;
        if (after)
            after();
    });
    app.OnUpdate(id, [&setting, value](CmdUI& ui) { ui.SetCheck(setting == value); });
}

} // namespace

void RegisterOptionCommands(CommandTarget& app)
{
    AppSettings& s = TheApp().settings;
    BindChoice(app, Cmd::TransferDialogNone, s.transferDialog, 0);
    BindChoice(app, Cmd::TransferDialogSimple, s.transferDialog, 3);
    BindChoice(app, Cmd::TransferDialogComprehensive, s.transferDialog, 1);

    const auto restartTickle = [] {
        if (auto* frame = dynamic_cast<CMainFrame*>(FwApp()->MainFrame()))
            frame->StartTickleTimer();
    };
    const int tickleIds[] = {Cmd::TickleNone, Cmd::Tickle10Seconds, Cmd::Tickle30Seconds,
                             Cmd::Tickle1Minute, Cmd::Tickle5Minutes, Cmd::Tickle10Minutes};
    for (int interval = 0; interval < 6; ++interval)
        BindChoice(app, tickleIds[interval], s.tickleInterval, interval, restartTickle);

    app.OnCommand(Cmd::SaveSettingsOnExit, [&s] { s.saveSettingsOnExit = !s.saveSettingsOnExit; });
    app.OnUpdate(Cmd::SaveSettingsOnExit, [&s](CmdUI& ui) { ui.SetCheck(s.saveSettingsOnExit); });

    app.OnCommand(FwCmd::AppAbout, [] {
        AboutDialog about(FwApp()->MainFrame());
        about.DoModal();
    });
}

void RegisterWindowCommands(CommandTarget& app, CMainFrame& frame)
{
    app.OnCommand(FwCmd::AppExit, [&frame] { frame.close(); });
    app.OnCommand(FwCmd::WindowCascade, [&frame] { frame.MdiArea()->cascadeSubWindows(); });
    app.OnCommand(FwCmd::WindowTileHorz, [&frame] { frame.MdiArea()->tileSubWindows(); });
    app.OnCommand(FwCmd::WindowArrange, [&frame] { frame.MdiArea()->tileSubWindows(); });
    app.OnCommand(Cmd::NextWindow, [&frame] { frame.ActivateNextChild(); });
    app.OnUpdate(Cmd::NextWindow, [](CmdUI& ui) { ui.Enable(!TheApp().phoneBookOpen); });
}
