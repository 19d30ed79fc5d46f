#pragma once
// The MDI main frame: a main window around an MDI area. It keeps the caption
// as the application title followed by the active document's title, switches
// the menu bar to the active child's template, lists the child windows at the
// end of the Window menu ("&1 terminal", choosing one activates it), and
// refreshes menu items through the command routing when a menu opens and
// toolbar actions when idle.

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

#include "framework/CommandTarget.h"

class QAction;
class QMdiArea;
class QMenu;
class QMenuBar;
class QMdiSubWindow;
class FwChildFrame;
class FwDocument;
class FwView;

class FwMdiFrame : public QMainWindow, public CommandTarget {
    Q_OBJECT
public:
    explicit FwMdiFrame(const QString& appTitle, QWidget* parent = nullptr);
    ~FwMdiFrame() override;

    QMdiArea* MdiArea() const { return m_mdi; }
    const QString& AppTitle() const { return m_appTitle; }

    void AddChild(FwChildFrame* frame, bool makeVisible);
    void ActivateChild(FwChildFrame* frame);
    void ActivateNextChild();
    FwChildFrame* ActiveChild() const;
    FwView* ActiveView() const;
    FwDocument* ActiveDocument() const;
    std::vector<FwChildFrame*> Children() const;

    // Menus by key: 0 is the frame's own menu (no child open), otherwise a
    // template's resource id. The builder fills an empty menu bar.
    using MenuBuilder = std::function<void(QMenuBar*)>;
    void RegisterMenu(int key, MenuBuilder builder);

    // Toolbar (and other always-visible) actions refreshed on idle.
    void AddIdleUpdated(QAction* action);
    // Refreshes the enabled and checked state of every action of the menu.
    static void UpdateMenuActions(QMenu* menu);
    static void UpdateAction(QAction* action);
    void UpdateIdleActions();

    void RefreshTitle();

protected:
    // Asked when the frame is about to close; false keeps it open.
    virtual bool OnCloseRequest() { return true; }
    void closeEvent(QCloseEvent* event) override;

private:
    void OnSubWindowActivated(QMdiSubWindow* window);
    void ApplyMenuFor(int key);
    void HookMenus(QMenuBar* bar);
    // The Window menu is the one holding the window arrangement commands;
    // each time it opens it ends in a numbered item per child window.
    static bool IsWindowMenu(const QMenu* menu);
    void FillWindowList(QMenu* menu);

    QString m_appTitle;
    QMdiArea* m_mdi;
    QPointer<FwChildFrame> m_lastActive;
    std::map<int, MenuBuilder> m_menus;
    int m_menuKey = -1;
    std::vector<QPointer<QAction>> m_idleActions;
    QTimer* m_idleTimer;
};
