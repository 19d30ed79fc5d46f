#include "comm/CPhBookView.h"

#include "app/core/AppState.h"

void CPhBookView::OnActivateView(bool activate)
{
    if (!activate)
        return;
    ::Frame().ShowToolbarLayout(FrameServices::ToolbarLayout::PhoneBookView);
    TheApp().terminalActive = false;
}
