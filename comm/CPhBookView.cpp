#include "comm/CPhBookView.h"

void CPhBookView::OnActivateView(bool activate)
{
    if (!activate)
        return;
    m_frame.ShowToolbarLayout(FrameServices::ToolbarLayout::PhoneBookView);
    m_session.terminalActive = false;
}
