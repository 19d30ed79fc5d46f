#include "framework/FwChildFrame.h"

#include <QCloseEvent>
#include <QMdiArea>

#include "framework/FwDocument.h"
#include "framework/FwView.h"

FwChildFrame::FwChildFrame(QWidget* parent) : QMdiSubWindow(parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void FwChildFrame::SetView(FwView* view)
{
    view_ = view;
    setWidget(view);
}

void FwChildFrame::DestroyNow()
{
    // Deleted from the event loop: this may run inside the frame's own close event.
    if (destroying_)
        return;
    destroying_ = true;
    if (view_)
        view_->setEnabled(false);
    if (QMdiArea* area = mdiArea())
        area->removeSubWindow(this);
    hide();
    deleteLater();
}

void FwChildFrame::closeEvent(QCloseEvent* event)
{
    if (destroying_) {
        event->accept();
        return;
    }
    // The user asked: the view may refuse; otherwise the document closes with us.
    event->ignore();
    if (view_ && !view_->CanCloseFrame())
        return;
    if (view_ && view_->Document())
        view_->Document()->OnCloseDocument();
    else
        DestroyNow();
}
