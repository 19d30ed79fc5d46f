#pragma once
// "Clean Cache Files": the cached addresses in index order (list 116, several
// may be chosen), Clean (124) for the chosen ones, Clean All (125), Done (1).

#include <QDialog>
#include <string>

#include "retrieval/RetrievalContext.h"

class QListWidget;

class CleanCacheDialog : public QDialog {
    Q_OBJECT
public:
    explicit CleanCacheDialog(std::string cacheDir, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    void Clean();
    void CleanAllFiles();

private:
    void Fill();

    std::string m_cacheDir;
    QListWidget* m_list;
};

// Opens the dialog on the program's cache directory.
void ShowCleanCacheDialog(const RetrievalContext& context);
