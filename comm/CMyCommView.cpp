#include "comm/CMyCommView.h"

#include "app/core/AppState.h"
#include "framework/MessageBox.h"

CMyCommView::CMyCommView(QWidget* parent) : FwView(parent)
{
    setObjectName("CMyCommView");
}

CMyCommView::~CMyCommView() = default;

void CMyCommView::OnInitialUpdate()
{
}

void CMyCommView::OnActivateView(bool activate)
{
    if (!activate)
        return;
    ::Frame().ShowToolbarLayout(FrameServices::ToolbarLayout::TerminalView);
    TheApp().terminalActive = true;
}

bool CMyCommView::CanCloseFrame()
{
    FwMessageBox("Terminal window is not supposed to be closed!");
    return false;
}
