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
    m_view = view;
    setWidget(view);
}

void FwChildFrame::DestroyNow()
{
    // Deleted from the event loop: this may run inside the frame's own close event.
    if (m_destroying)
        return;
    m_destroying = true;
    if (m_view)
        m_view->setEnabled(false);
    if (QMdiArea* area = mdiArea())
        area->removeSubWindow(this);
    hide();
    deleteLater();
}

void FwChildFrame::closeEvent(QCloseEvent* event)
{
    if (m_destroying) {
        event->accept();
        return;
    }
    // The user asked: the view may refuse; otherwise the document closes with us.
    event->ignore();
    if (m_view && !m_view->CanCloseFrame())
        return;
    if (m_view && m_view->Document())
        m_view->Document()->OnCloseDocument();
    else
        DestroyNow();
}
