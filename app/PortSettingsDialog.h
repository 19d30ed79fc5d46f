#pragma once
// The Port Settings dialog (101): port, speed, handshaking and framing. OK
// opens the chosen port; when it cannot be opened the dialog stays open and
// the settings keep their old values.

#include "comm/CommContext.h"
#include "framework/FwDialog.h"

class QComboBox;

class PortSettingsDialog : public FwDialog {
    Q_OBJECT
public:
    PortSettingsDialog(const CommContext& context, QWidget* parent = nullptr);

    // The lists by resource id: 101 port, 102 speed, 103 handshaking, 104 settings.
    QComboBox* List(int controlId) const;
    void accept() override;

private:
    CommContext m_context;
    QComboBox* m_port;
    QComboBox* m_speed;
    QComboBox* m_handshaking;
    QComboBox* m_framing;
};
