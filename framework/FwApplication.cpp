/*
 * Holds the single application object and routes commands through it. RoutingChain is rebuilt for
 * each command or update, so it follows whichever view and child frame are active at that moment.
 * Menu actions and posted commands end in SendCommand, while saving and closing are passed on to
 * the document templates.
 */
#include "framework/FwApplication.h"

#include <QAction>
#include <QTimer>

#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwDocument.h"
#include "framework/FwMdiFrame.h"
#include "framework/FwView.h"

namespace {
FwApplication* theApplication = nullptr;
}

FwApplication* FwApp()
{
    return theApplication;
}

FwApplication::FwApplication()
{
    theApplication = this;
}

FwApplication::~FwApplication()
{
    // A later application object may have taken the place, and then it stays registered.
    if (theApplication == this)
        theApplication = nullptr;
}

void FwApplication::AddDocTemplate(std::unique_ptr<FwDocTemplate> tmpl)
{
    m_templates.push_back(std::move(tmpl));
}

std::vector<CommandTarget*> FwApplication::RoutingChain() const
{
    std::vector<CommandTarget*> chain;
    if (m_mainFrame) {
        if (FwView* view = m_mainFrame->ActiveView()) {
            chain.push_back(view);
            if (FwDocument* doc = view->Document())
                chain.push_back(doc);
        }
        if (FwChildFrame* child = m_mainFrame->ActiveChild())
            chain.push_back(child);
        chain.push_back(m_mainFrame);
    }
    chain.push_back(const_cast<FwApplication*>(this));
    return chain;
}

bool FwApplication::SendCommand(int id)
{
    // The search ends with the first handler, so targets destroyed by that handler are not touched
    // again.
    for (CommandTarget* target : RoutingChain())
        if (target->HandleCommand(id))
            return true;
    return false;
}

void FwApplication::PostCommand(int id)
{
    // The chain is built when the timer fires, not now. With this object as context, the call is
    // dropped if the application is destroyed first.
    QTimer::singleShot(0, this, [this, id] { SendCommand(id); });
}

void FwApplication::UpdateCommandUI(CmdUI& ui)
{
    const auto chain = RoutingChain();
    // All update handlers come before any command handler: an updater on the main frame decides
    // even when the view is the one handling the command.
    for (CommandTarget* target : chain)
        if (target->HandleUpdate(ui))
            return;
    bool handled = false;
    for (CommandTarget* target : chain)
        handled = handled || target->HasHandler(ui.id);
    ui.Enable(handled);
}

QAction* FwApplication::CommandAction(int id, const QString& text, QObject* parent)
{
    auto* action = new QAction(text, parent);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { SendCommand(id); });
    return action;
}

bool FwApplication::SaveAllModified()
{
    for (auto& tmpl : m_templates)
        if (!tmpl->SaveAllModified())
            return false;
    return true;
}

void FwApplication::CloseAllDocuments()
{
    for (auto& tmpl : m_templates)
        tmpl->CloseAllDocuments();
}

void FwApplication::DocumentTitleChanged(FwDocument*)
{
    if (m_mainFrame)
        m_mainFrame->RefreshTitle();
}
