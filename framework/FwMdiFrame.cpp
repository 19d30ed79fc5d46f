#include "framework/FwMdiFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "framework/CommandIds.h"
#include "framework/FwApplication.h"
#include "framework/FwChildFrame.h"
#include "framework/FwDocTemplate.h"
#include "framework/FwDocument.h"
#include "framework/FwView.h"

namespace {
// Marks the separator and items the frame adds to the Window menu.
const char* const kWindowListItem = "fwWindowListItem";
constexpr int kMaxWindowListItems = 9;
} // namespace

FwMdiFrame::FwMdiFrame(const QString& appTitle, QWidget* parent)
    : QMainWindow(parent), m_appTitle(appTitle), m_mdi(new QMdiArea(this)), m_idleTimer(new QTimer(this))
{
    setCentralWidget(m_mdi);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &FwMdiFrame::OnSubWindowActivated);
    // Idle refresh of the toolbar: often enough to look immediate, cheap enough to ignore.
    m_idleTimer->setInterval(200);
    connect(m_idleTimer, &QTimer::timeout, this, &FwMdiFrame::UpdateIdleActions);
    m_idleTimer->start();
    setWindowTitle(m_appTitle);
}

FwMdiFrame::~FwMdiFrame() = default;

void FwMdiFrame::AddChild(FwChildFrame* frame, bool makeVisible)
{
    m_mdi->addSubWindow(frame);
    connect(frame, &QMdiSubWindow::windowStateChanged, this, [this, frame] {
        if (frame == ActiveChild())
            RefreshTitle();
    });
    if (!makeVisible)
        return;
    switch (FwApp() ? FwApp()->ShowCommand() : FwApplication::Show::Normal) {
    case FwApplication::Show::Minimized: frame->showMinimized(); break;
    case FwApplication::Show::Maximized: frame->showMaximized(); break;
    case FwApplication::Show::Normal: frame->show(); break;
    }
}

void FwMdiFrame::ActivateChild(FwChildFrame* frame)
{
    m_mdi->setActiveSubWindow(frame);
    // Offscreen and while hidden the area may not report the activation; do it ourselves.
    if (m_lastActive != frame)
        OnSubWindowActivated(frame);
}

void FwMdiFrame::ActivateNextChild()
{
    m_mdi->activateNextSubWindow();
    if (auto* active = qobject_cast<FwChildFrame*>(m_mdi->activeSubWindow()); active && active != m_lastActive)
        OnSubWindowActivated(active);
}

FwChildFrame* FwMdiFrame::ActiveChild() const
{
    if (auto* active = qobject_cast<FwChildFrame*>(m_mdi->activeSubWindow()))
        return active;
    return m_lastActive.data();
}

FwView* FwMdiFrame::ActiveView() const
{
    FwChildFrame* child = ActiveChild();
    return child ? child->View() : nullptr;
}

FwDocument* FwMdiFrame::ActiveDocument() const
{
    FwView* view = ActiveView();
    return view ? view->Document() : nullptr;
}

std::vector<FwChildFrame*> FwMdiFrame::Children() const
{
    std::vector<FwChildFrame*> out;
    for (QMdiSubWindow* w : m_mdi->subWindowList())
        if (auto* frame = qobject_cast<FwChildFrame*>(w))
            out.push_back(frame);
    return out;
}

void FwMdiFrame::OnSubWindowActivated(QMdiSubWindow* window)
{
    auto* frame = qobject_cast<FwChildFrame*>(window);
    if (!frame) {
        // Nothing active (all minimised or closing): keep the last child's menu.
        RefreshTitle();
        return;
    }
    if (frame == m_lastActive)
        return;
    FwChildFrame* previous = m_lastActive.data();
    m_lastActive = frame;
    if (previous && previous->View())
        previous->View()->OnActivateView(false);
    FwDocument* doc = frame->View() ? frame->View()->Document() : nullptr;
    ApplyMenuFor(doc && doc->Template() ? doc->Template()->ResourceId() : 0);
    if (frame->View())
        frame->View()->OnActivateView(true);
    RefreshTitle();
}

void FwMdiFrame::RefreshTitle()
{
    FwDocument* doc = ActiveDocument();
    FwChildFrame* child = ActiveChild();
    if (child && doc)
        child->setWindowTitle(doc->Title());
    const QString title = doc ? doc->Title() : QString();
    // A maximised child's title goes in brackets, as the MDI area writes it
    // (it adds nothing to a caption that already holds them).
    if (title.isEmpty())
        setWindowTitle(m_appTitle);
    else if (child && child->isMaximized())
        setWindowTitle(m_appTitle + " - [" + title + "]");
    else
        setWindowTitle(m_appTitle + " - " + title);
}

void FwMdiFrame::RegisterMenu(int key, MenuBuilder builder)
{
    m_menus[key] = std::move(builder);
    if (key == 0 && m_menuKey == -1)
        ApplyMenuFor(0);
}

void FwMdiFrame::ApplyMenuFor(int key)
{
    if (!m_menus.count(key))
        key = 0;
    if (key == m_menuKey || !m_menus.count(key))
        return;
    m_menuKey = key;
    // The bar itself stays: a maximised child keeps its window buttons in it.
    QMenuBar* bar = menuBar();
    for (QMenu* old : bar->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        old->deleteLater();
    bar->clear();
    m_menus[key](bar);
    HookMenus(bar);
}

void FwMdiFrame::HookMenus(QMenuBar* bar)
{
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, menu, [menu] { UpdateMenuActions(menu); });
        if (IsWindowMenu(menu))
            connect(menu, &QMenu::aboutToShow, menu, [this, menu] { FillWindowList(menu); });
    }
}

bool FwMdiFrame::IsWindowMenu(const QMenu* menu)
{
    for (const QAction* action : menu->actions()) {
        const int id = action->data().toInt();
        if (id >= FwCmd::WindowNew && id <= FwCmd::WindowTileVert)
            return true;
    }
    return false;
}

void FwMdiFrame::FillWindowList(QMenu* menu)
{
    for (QAction* action : menu->actions())
        if (action->property(kWindowListItem).toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    const std::vector<FwChildFrame*> children = Children();
    FwChildFrame* active = ActiveChild();
    int number = 0;
    for (FwChildFrame* child : children) {
        if (number == 0)
            menu->addSeparator()->setProperty(kWindowListItem, true);
        if (++number > kMaxWindowListItems)
            break;
        const FwDocument* doc = child->View() ? child->View()->Document() : nullptr;
        QString title = doc ? doc->Title() : child->windowTitle();
        title.replace('&', "&&");
        QAction* item = menu->addAction(QString("&%1 %2").arg(number).arg(title));
        item->setProperty(kWindowListItem, true);
        item->setCheckable(true);
        item->setChecked(child == active);
        connect(item, &QAction::triggered, this, [this, frame = QPointer<FwChildFrame>(child)] {
            if (!frame)
                return;
            if (frame->isMinimized())
                frame->showNormal();
            ActivateChild(frame);
        });
    }
}

void FwMdiFrame::UpdateAction(QAction* action)
{
    bool ok = false;
    const int id = action->data().toInt(&ok);
    if (!ok || id == 0 || !FwApp())
        return;
    CmdUI ui;
    ui.id = id;
    FwApp()->UpdateCommandUI(ui);
    action->setEnabled(ui.enabled);
    if (ui.checkable || action->isCheckable()) {
        action->setCheckable(true);
        action->setChecked(ui.checked);
    }
}

void FwMdiFrame::UpdateMenuActions(QMenu* menu)
{
    for (QAction* action : menu->actions())
        if (!action->menu())
            UpdateAction(action);
}

void FwMdiFrame::AddIdleUpdated(QAction* action)
{
    m_idleActions.emplace_back(action);
}

void FwMdiFrame::UpdateIdleActions()
{
    for (auto& action : m_idleActions)
        if (action)
            UpdateAction(action);
}

void FwMdiFrame::closeEvent(QCloseEvent* event)
{
    if (OnCloseRequest())
        event->accept();
    else
        event->ignore();
}
