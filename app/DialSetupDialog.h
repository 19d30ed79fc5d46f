#pragma once
// The Setup Dial Command dialog (113): tone or pulse, dial prefix, suffix and
// command, the modem's initial string, the connect string, the time-out and
// the number of passes.

#include "framework/FwDialog.h"
#include "state/core/AppSettings.h"

class QLineEdit;
class QRadioButton;

class DialSetupDialog : public FwDialog {
    Q_OBJECT
public:
    DialSetupDialog(AppSettings& settings, QWidget* parent = nullptr);

    // Controls by resource id: 113 Tone, 114 Pulse; 228 .. 234 the fields.
    QRadioButton* Tone() const { return m_tone; }
    QRadioButton* Pulse() const { return m_pulse; }
    QLineEdit* Field(int controlId) const;
    void accept() override;

private:
    QLineEdit* NewField(int controlId, const std::string& text);

    AppSettings& m_settings;
    QRadioButton* m_tone;
    QRadioButton* m_pulse;
    QLineEdit* m_fields[7] = {};
};
