#pragma once
// The Modem Options dialog (103): the comm library's modem types in a list.
// OK with no entry selected keeps the modem type as it was.

#include "comm/CommContext.h"
#include "framework/FwDialog.h"

class QListWidget;

class ModemOptionsDialog : public FwDialog {
    Q_OBJECT
public:
    ModemOptionsDialog(const CommContext& context, QWidget* parent = nullptr);
    QListWidget* List() const { return m_list; }
    void accept() override;

private:
    CommContext m_context;
    QListWidget* m_list;
};
