#include "app/HistoryCommands.h"

#include "app/CPagoraApp.h"
#include "app/core/AppState.h"
#include "display/CPagoraView.h"
#include "display/view/ViewCommandIds.h"
#include "document/CPagoraDoc.h"
#include "framework/CommandTarget.h"
#include "framework/FwDocTemplate.h"
#include "resources/CommandIds.h"

namespace {

FwDocument* OpenPage(const std::string& path)
{
    CPagoraApp* app = PagoraApp();
    FwDocTemplate* tmpl = app ? app->TemplateAt(CPagoraApp::kPageTemplate) : nullptr;
    return tmpl ? tmpl->OpenDocumentFile(QString::fromStdString(path), true) : nullptr;
}

// Ends the image loading still running for the page being left. With
// nothing running the flag stays off: set, it would end the image run of the
// page about to open before its first picture.
void StopRunningRetrieval(AppState& app)
{
    if (app.busy)
        app.stopRequested = true;
}

// Opens the entry's file in place of the page on display. True when another
// document took its place (the old one is closed then).
bool ReplacePageWith(const HistoryEntry& entry, bool& opened)
{
    AppState& app = TheApp();
    FwDocument* remembered = app.currentDocument;
    FwDocument* document = OpenPage(entry.path);
    opened = document != nullptr;
    if (!document) {
        app.currentDocument = static_cast<CPagoraDoc*>(remembered);
        return false;
    }
    if (document == remembered || !remembered)
        return false;
    remembered->OnCloseDocument();
    RestorePagePosition(document, entry);
    return true;
}

} // namespace

void RestorePagePosition(FwDocument* document, const HistoryEntry& entry)
{
    auto* view = document ? dynamic_cast<CPagoraView*>(document->FirstView()) : nullptr;
    if (!view)
        return;
    view->Layout().m_vScrollRange = PageHistory::RestoreRange(entry);
    view->OnVScroll(ScrollCode::ThumbPosition, entry.scrollPos);
    view->OnVScroll(ScrollCode::ApplyPending);
}

void GoHistory(HistoryMove move)
{
    AppState& app = TheApp();
    const bool useLocalCache = app.settings.useLocalCache;
    app.settings.useLocalCache = true;
    StopRunningRetrieval(app);
    if (const std::optional<HistoryMovePlan> plan = app.history.PlanMove(move)) {
        bool opened = false;
        ReplacePageWith(plan->targetEntry, opened);
        if (opened)
            app.history.FinishMove(*plan);
    }
    app.settings.useLocalCache = useLocalCache;
}

void GoHome() { GoHistory(HistoryMove::Home); }
void GoPrevious() { GoHistory(HistoryMove::Previous); }
void GoNext() { GoHistory(HistoryMove::Next); }

void GoToTitle(const std::string& title)
{
    AppState& app = TheApp();
    if (title.empty())
        return;
    const std::optional<int> slot = app.history.FindEntryByTitle(title);
    if (!slot)
        return;
    StopRunningRetrieval(app);
    const HistoryEntry entry = app.history.entry(*slot);  // the open moves the slots
    bool opened = false;
    ReplacePageWith(entry, opened);
}

void RegisterHistoryCommands(CommandTarget& app)
{
    app.OnCommand(Cmd::HomePage, [] { GoHome(); });
    app.OnCommand(Cmd::Previous, [] { GoPrevious(); });
    app.OnCommand(Cmd::Next, [] { GoNext(); });
    app.OnUpdate(Cmd::HomePage, [](CmdUI& ui) { ui.Enable(TheApp().history.CanGoHome()); });
    app.OnUpdate(Cmd::Previous, [](CmdUI& ui) { ui.Enable(TheApp().history.CanGoPrevious()); });
    app.OnUpdate(Cmd::Next, [](CmdUI& ui) { ui.Enable(TheApp().history.CanGoNext()); });
}
