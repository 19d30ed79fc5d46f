#pragma once
// The host program set-up dialog (116): the commands typed on the shell
// account around a fetch. Each field is one row of a table, so that a
// setting can join them by adding a row.

#include <string>
#include <vector>

#include "framework/FwDialog.h"
#include "state/core/AppSettings.h"

class QCheckBox;
class QLineEdit;

class HostProgramSetupDialog : public FwDialog {
    Q_OBJECT
public:
    static constexpr int kFieldLength = 20;

    HostProgramSetupDialog(AppSettings& settings, QWidget* parent = nullptr);
    // The field by its resource id (236, 239, 240, 241).
    QLineEdit* Field(int controlId) const;
    // "Compress pages on the host" (ulvagent -z).
    QCheckBox* CompressPages() const { return m_compressPages; }
    void accept() override;

private:
    struct Row {
        int controlId;
        const char* label;
        std::string AppSettings::*setting;
        QLineEdit* edit = nullptr;
    };
    QCheckBox* AddCompressPagesBox();

    AppSettings& m_settings;
    std::vector<Row> m_rows;
    QCheckBox* m_compressPages = nullptr;
};
