#pragma once
// "Batch Download": the list of addresses to fetch in one run (220), Add (221)
// takes the last right-clicked link, Delete (222), Download (223), Done. It is
// made on first use and then only shown and hidden.

#include <QDialog>
#include <string>
#include <vector>

#include "retrieval/RetrievalContext.h"

class QListWidget;

class BatchDownloadDialog : public QDialog {
    Q_OBJECT
public:
    explicit BatchDownloadDialog(const RetrievalContext& context, QWidget* parent = nullptr);

    void Add();
    void Delete();
    void Download();

    const std::vector<std::string>& Addresses() const { return m_addresses; }
    QListWidget* List() const { return m_list; }

private:
    RetrievalContext m_context;
    QListWidget* m_list;
    std::vector<std::string> m_addresses;
};

// The program's one batch dialog, shown (and made when there is none yet).
BatchDownloadDialog& ShowBatchDownload(const RetrievalContext& context);
// The dialog when it exists (tests).
BatchDownloadDialog* ExistingBatchDownload();

extern const char* const kNoLinkPickedMessage;
extern const char* const kNotValidAddressMessage;
