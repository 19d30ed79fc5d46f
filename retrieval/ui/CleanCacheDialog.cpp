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
    : QDialog(parent), cacheDir_(std::move(cacheDir)), list_(new QListWidget(this))
{
    setWindowTitle("Clean Cache Files");
    list_->setObjectName("list116");
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* clean = new QPushButton("Clean", this);
    auto* cleanAll = new QPushButton("Clean All", this);
    auto* done = new QPushButton("Done", this);
    clean->setObjectName("button124");
    cleanAll->setObjectName("button125");
    done->setObjectName("button1");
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
    left->addWidget(list_);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(520, 320);
    Fill();
}

void CleanCacheDialog::Fill()
{
    list_->setUpdatesEnabled(false);
    list_->clear();
    for (const std::string& address : ReadIndexAddresses(cacheDir_))
        list_->addItem(QString::fromStdString(address));
    list_->setUpdatesEnabled(true);
}

void CleanCacheDialog::Clean()
{
    std::vector<std::size_t> positions;
    for (int row = 0; row < list_->count(); ++row)
        if (list_->item(row)->isSelected())
            positions.push_back(static_cast<std::size_t>(row));
    if (positions.empty())
        return;
    CleanCacheEntries(cacheDir_, positions);
    // The list shows what the index holds now (also when the rewrite failed).
    Fill();
}

void CleanCacheDialog::CleanAllFiles()
{
    list_->clear();
    CleanAll(cacheDir_);
}

void ShowCleanCacheDialog(const RetrievalContext& context)
{
    FwApplication* app = FwApp();
    CleanCacheDialog dialog(context.session.CacheDir(), app ? app->MainFrame() : nullptr);
    dialog.exec();
}
