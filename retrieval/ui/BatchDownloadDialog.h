#pragma once
// "Batch Download": the list of addresses to fetch in one run (220), Add (221)
// takes the last right-clicked link, Delete (222), Download (223), Done. It is
// made on first use and then only shown and hidden.

#include <QDialog>
#include <string>
#include <vector>

class QListWidget;

class BatchDownloadDialog : public QDialog {
    Q_OBJECT
public:
    explicit BatchDownloadDialog(QWidget* parent = nullptr);

    void Add();
    void Delete();
    void Download();

    const std::vector<std::string>& Addresses() const { return addresses_; }
    QListWidget* List() const { return list_; }

private:
    QListWidget* list_;
    std::vector<std::string> addresses_;
};

// The program's one batch dialog, shown (and made when there is none yet).
BatchDownloadDialog& ShowBatchDownload();
// The dialog when it exists (tests).
BatchDownloadDialog* ExistingBatchDownload();

extern const char* const kNoLinkPickedMessage;
extern const char* const kNotValidAddressMessage;
