#pragma once
// An MDI child frame: holds one view; asks the view before the user closes it.

#include <QMdiSubWindow>

#include "framework/CommandTarget.h"

class FwView;

class FwChildFrame : public QMdiSubWindow, public CommandTarget {
    Q_OBJECT
public:
    explicit FwChildFrame(QWidget* parent = nullptr);

    FwView* View() const { return m_view; }
    void SetView(FwView* view);
    // Destroys the frame and its view at once, without asking the view.
    void DestroyNow();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FwView* m_view = nullptr;
    bool m_destroying = false;
};
