#pragma once
// The application object: document templates in order, the main frame, the
// show command for the next frame opened, and command routing.
//
// A command goes to the first target on the chain that handles it: the active
// view, its document, its child frame, the main frame, the application. An
// update goes to the first target with an update handler; without one the item
// is enabled exactly when some target on the chain handles the command.

#include <QObject>
#include <memory>
#include <vector>

#include "framework/CommandTarget.h"

class QAction;
class FwDocTemplate;
class FwDocument;
class FwMdiFrame;

class FwApplication : public QObject, public CommandTarget {
    Q_OBJECT
public:
    enum class Show { Normal, Minimized, Maximized };

    FwApplication();
    ~FwApplication() override;

    void AddDocTemplate(std::unique_ptr<FwDocTemplate> tmpl);
    const std::vector<std::unique_ptr<FwDocTemplate>>& Templates() const { return m_templates; }
    FwDocTemplate* TemplateAt(std::size_t index) const
    {
        return index < m_templates.size() ? m_templates[index].get() : nullptr;
    }

    void SetMainFrame(FwMdiFrame* frame) { m_mainFrame = frame; }
    FwMdiFrame* MainFrame() const { return m_mainFrame; }

    Show ShowCommand() const { return m_show; }
    void SetShowCommand(Show show) { m_show = show; }

    // Runs the command now through the routing chain; false when no one handles it.
    bool SendCommand(int id);
    // Runs the command later from the event loop.
    void PostCommand(int id);
    // Sends the command straight to one target (internal commands of a view).
    static bool SendCommandTo(CommandTarget* target, int id) { return target && target->HandleCommand(id); }
    void UpdateCommandUI(CmdUI& ui);

    // A menu or toolbar action bound to a command id.
    QAction* CommandAction(int id, const QString& text, QObject* parent);

    // Whether every document may close; no document asks.
    bool SaveAllModified();
    void CloseAllDocuments();

    // Notifications from documents.
    void DocumentTitleChanged(FwDocument* doc);
    virtual void DocumentClosed(FwDocument* doc) {}

private:
    std::vector<CommandTarget*> RoutingChain() const;

    std::vector<std::unique_ptr<FwDocTemplate>> m_templates;
    FwMdiFrame* m_mainFrame = nullptr;
    Show m_show = Show::Normal;
};

FwApplication* FwApp();
