/*
 * Shows the addresses in the cache index and removes the chosen ones or all of them. Fill reads
 * the index into the list, and Clean turns the selected rows into index positions, has them
 * removed and fills the list again. This works only while row numbers equal index positions, so
 * the list must be neither sorted nor filtered.
 */
#include "retrieval/ui/CleanCacheDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "framework/FwApplication.h"
#include "framework/FwMdiFrame.h"
#include "retrieval/core/CacheIndex.h"

CleanCacheDialog::CleanCacheDialog(std::string cacheDir, QWidget* parent)
    : QDialog(parent), m_cacheDir(std::move(cacheDir)), m_list(new QListWidget(this))
{
    setWindowTitle("Clean Cache Files");
    m_list->setObjectName("list116");
    // Ctrl and Shift extend the selection, so several rows can go in one Clean.
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* clean = new QPushButton("Clean", this);
    auto* cleanAll = new QPushButton("Clean All", this);
    auto* done = new QPushButton("Done", this);
    clean->setObjectName("button124");
    cleanAll->setObjectName("button125");
    done->setObjectName("button1");
    // Enter closes the dialog instead of cleaning, unless another button has the focus.
    done->setDefault(true);
    connect(clean, &QPushButton::clicked, this, &CleanCacheDialog::Clean);
    connect(cleanAll, &QPushButton::clicked, this, &CleanCacheDialog::CleanAllFiles);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(clean);
    buttons->addWidget(cleanAll);
    buttons->addStretch();
    buttons->addWidget(done);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Cache Files", this));
    left->addWidget(m_list);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(520, 320);
    Fill();
}

void CleanCacheDialog::Fill()
{
    // Painting is held back until the list is full again, so the user does not see it being
    // emptied and rebuilt.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    for (const std::string& address : ReadIndexAddresses(m_cacheDir))
        m_list->addItem(QString::fromStdString(address));
    m_list->setUpdatesEnabled(true);
}

void CleanCacheDialog::Clean()
{
    std::vector<std::size_t> positions;
    // Walking the rows from the top gives the positions in ascending order without duplicates:
    // with rows 1 and 3 selected, {1, 3}.
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected())
            positions.push_back(static_cast<std::size_t>(row));
    // With nothing selected the cache is not touched.
    if (positions.empty())
        return;
    CleanCacheEntries(m_cacheDir, positions);
    // The list shows what the index holds now (also when the rewrite failed).
    Fill();
}

void CleanCacheDialog::CleanAllFiles()
{
    m_list->clear();
    CleanAll(m_cacheDir);
}

void ShowCleanCacheDialog(const RetrievalContext& context)
{
    FwApplication* app = FwApp();
    // Each call builds a new dialog and so reads the index afresh. exec() returns once the dialog
    // is closed.
    CleanCacheDialog dialog(context.session.CacheDir(), app ? app->MainFrame() : nullptr);
    dialog.exec();
}
