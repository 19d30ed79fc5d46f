#include "display/view/ViewCommands.h"

#include <algorithm>
#include <array>
#include <utility>

#include "display/CPagoraView.h"
#include "display/PageFontDialog.h"
#include "display/core/FontCommands.h"
#include "display/view/LargestPicture.h"
#include "display/view/PagePrinting.h"
#include "display/view/ViewCommandIds.h"
#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwMdiFrame.h"
#include "resources/CommandIds.h"

namespace {

// Disabled while `busy`; otherwise as the rest of the routing chain decides.
constexpr std::array<int, 12> kBusyDisabled = {
    Cmd::Reload,     Cmd::HotSite, Cmd::PhoneBook,        Cmd::ManualDial,
    Cmd::BatchDownload, Cmd::HangUp, Cmd::AutoAnswer,  Cmd::ComPortSetup,
    FwCmd::FileOpen, Cmd::SetupHomepage, Cmd::NextWindow, Cmd::ModemOperation,
};

// Commands whose work lives elsewhere: the view passes them on to whoever
// handles them further down the chain; with no one there they are disabled.
constexpr std::array<int, 6> kPassedOn = {
    Cmd::OpenRemote,      Cmd::HotSite,       Cmd::BatchDownload,
    Cmd::CleanLocalCache, Cmd::SetupHomepage, Cmd::SetupHotList,
};

bool IsPassedOn(int id) { return std::find(kPassedOn.begin(), kPassedOn.end(), id) != kPassedOn.end(); }

// The routing chain after the view: its document, its frame, the main frame, the application.
std::vector<CommandTarget*> ChainBelowView(CPagoraView& view)
{
    std::vector<CommandTarget*> chain;
    if (view.Document())
        chain.push_back(view.Document());
    if (view.ParentFrame())
        chain.push_back(view.ParentFrame());
    if (FwApplication* app = FwApp()) {
        if (app->MainFrame())
            chain.push_back(app->MainFrame());
        chain.push_back(app);
    }
    return chain;
}

// The update the targets below the view would give.
void UpdateBelowView(CPagoraView& view, CmdUI& ui)
{
    const std::vector<CommandTarget*> chain = ChainBelowView(view);
    for (CommandTarget* target : chain)
        if (target->HandleUpdate(ui))
            return;
    bool handled = view.HasHandler(ui.id) && !IsPassedOn(ui.id);
    for (CommandTarget* target : chain)
        handled = handled || target->HasHandler(ui.id);
    ui.Enable(handled);
}

void BindToggle(CPagoraView& view, int id, bool& setting)
{
    view.OnCommand(id, [&setting] { setting = !setting; });
    view.OnUpdate(id, [&setting](CmdUI& ui) { ui.SetCheck(setting); });
}

void BindHostPrograms(CPagoraView& view)
{
    constexpr std::pair<int, HostProgram> kChoices[] = {
        {Cmd::UseUlvagent, HostProgram::ulvagent}, {Cmd::UseLynx, HostProgram::lynx},
        {Cmd::UseWww, HostProgram::www},           {Cmd::UseVaxLynx, HostProgram::vax_lynx},
        {Cmd::UseVaxWww, HostProgram::vax_www},
    };
    for (const auto& [id, program] : kChoices) {
        const HostProgram choice = program;
        HostProgram& setting = view.Context().settings.hostProgram;
        view.OnCommand(id, [&setting, choice] {
            if (setting != choice)
                setting = choice;
        });
        view.OnUpdate(id, [&setting, choice](CmdUI& ui) { ui.SetCheck(setting == choice); });
    }
}

// ulvagent -z; kept apart so that it can move into the Host Program Setup dialog.
void BindCompressPages(CPagoraView& view)
{
    BindToggle(view, Cmd::CompressPagesOnHost, view.Context().settings.compressPages);
}

void BindFontCommands(CPagoraView& view)
{
    for (const FontCommand& command : kFontCommands) {
        const int id = command.id;
        view.OnCommand(id, [&view, id] {
            PageFontDialog dialog(&view, view.Layout().m_screenDpi);
            RunFontCommand(view.Layout(), id, dialog, view.Forms());
        });
    }
}

} // namespace

void ReloadPage(CPagoraView& view)
{
    view.Layout().m_relayoutPending = 1;
    // The view may be replaced by the page opened; nothing of it is used after,
    // so what is needed is taken from its context first.
    const DisplayContext context = view.Context();
    const bool useLocalCache = context.settings.useLocalCache;
    context.settings.useLocalCache = false;
    context.session.reloading = true;
    if (context.reopenAddress)
        context.reopenAddress(context.session.currentAddress);
    context.settings.useLocalCache = useLocalCache;
    context.session.reloading = false;
}

void RegisterViewCommands(CPagoraView& view)
{
    AppSettings& settings = view.Context().settings;
    view.OnCommand(Cmd::Reload, [&view] { ReloadPage(view); });
    BindFontCommands(view);
    BindToggle(view, Cmd::LoadInlineImages, settings.loadInlineImages);
    BindToggle(view, Cmd::UseLocalCache, settings.useLocalCache);
    BindToggle(view, Cmd::CleanCacheOnExit, settings.cleanCacheOnExit);
    BindHostPrograms(view);
    BindCompressPages(view);
    BindLargestPicture(view);

    view.OnCommand(Cmd::CreateFormControls, [&view] {
        if (CPagoraDoc* doc = view.PageDocument())
            view.Forms().CreateFormControls(doc->Page());
    });
    // The fetch of missing images comes with the retrieval work.
    view.OnCommand(Cmd::FetchInlineImages, [] {});

    for (int id : kPassedOn) {
        view.OnCommand(id, [&view, id] {
            for (CommandTarget* target : ChainBelowView(view))
                if (target->HandleCommand(id))
                    return;
        });
        view.OnUpdate(id, [&view](CmdUI& ui) { UpdateBelowView(view, ui); });
    }
    view.OnCommand(Cmd::ManualDial, [] {
        if (FwApplication* app = FwApp(); app && app->MainFrame()) {
            app->MainFrame()->ActivateNextChild();
            app->PostCommand(Cmd::DialDialog);
        }
    });

    const SessionState& session = view.Context().session;
    for (int id : kBusyDisabled)
        view.OnUpdate(id, [&view, &session](CmdUI& ui) {
            if (session.busy)
                ui.Enable(false);
            else
                UpdateBelowView(view, ui);
        });

    RegisterPrintCommands(view);
}
