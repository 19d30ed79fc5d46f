#include "display/CPagoraView.h"

#include <QFileInfo>
#include <QPainter>

#include "app/core/AppState.h"
#include "document/CPagoraDoc.h"
#include "framework/MessageBox.h"

CPagoraView::CPagoraView(QWidget* parent) : FwView(parent)
{
    setObjectName("myHtmlView");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
}

CPagoraDoc* CPagoraView::PageDocument() const
{
    return static_cast<CPagoraDoc*>(Document());
}

void CPagoraView::OnInitialUpdate()
{
    TheApp().currentDocument = PageDocument();
}

void CPagoraView::OnActivateView(bool activate)
{
    if (!activate)
        return;
    ::Frame().ShowToolbarLayout(FrameServices::ToolbarLayout::PageView);
    TheApp().terminalActive = false;
}

bool CPagoraView::CanCloseFrame()
{
    FwMessageBox("Html Document window is not supposed to be closed!");
    return false;
}

void CPagoraView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(192, 192, 192));
    if (CPagoraDoc* doc = PageDocument())
        painter.drawText(rect().adjusted(8, 8, -8, -8), Qt::AlignLeft | Qt::AlignTop,
                         QFileInfo(doc->PathName()).fileName());
}
