#pragma once
// The phone book view.

#include "comm/CommContext.h"
#include "framework/FwView.h"

class CPhBookView : public FwView {
    Q_OBJECT
public:
    explicit CPhBookView(const CommContext& context, QWidget* parent = nullptr)
        : FwView(parent), m_session(context.session), m_frame(context.frame)
    {
    }
    void OnActivateView(bool activate) override;

private:
    SessionState& m_session;
    FrameServices& m_frame;
};
