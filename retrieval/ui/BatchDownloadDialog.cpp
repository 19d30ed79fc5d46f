#include "retrieval/ui/BatchDownloadDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/FwApplication.h"
#include "framework/FwMdiFrame.h"
#include "framework/MessageBox.h"
#include "retrieval/BatchFetch.h"
#include "retrieval/OpenRemote.h"

const char* const kNoLinkPickedMessage =
    "No valid internet address added.\nMake sure to click on the hyper link you want to download using the right "
    "mouse button before clicking on the 'Add' button.";
const char* const kNotValidAddressMessage = "Not a valid internet address.";

namespace {

QPointer<BatchDownloadDialog>& TheDialog()
{
    static QPointer<BatchDownloadDialog> dialog;
    return dialog;
}

QPushButton* AddButton(QLayout* row, const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

BatchDownloadDialog::BatchDownloadDialog(const RetrievalContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setWindowTitle("Batch Download");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("batch download list:", this));
    list_ = new QListWidget(this);
    list_->setObjectName("list220");
    list_->setMinimumWidth(420);
    layout->addWidget(list_);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    connect(AddButton(row, "&Add", "button221", this), &QPushButton::clicked, this, [this] { Add(); });
    connect(AddButton(row, "&Delete", "button222", this), &QPushButton::clicked, this, [this] { Delete(); });
    connect(AddButton(row, "Down&load", "button223", this), &QPushButton::clicked, this, [this] { Download(); });
    connect(AddButton(row, "Done", "buttonDone", this), &QPushButton::clicked, this, &QDialog::hide);
}

void BatchDownloadDialog::Add()
{
    std::string& picked = m_context.session.pickedLink;
    if (picked.empty()) {
        FwMessageBox(kNoLinkPickedMessage);
        return;
    }
    if (picked == "@#@") {
        FwMessageBox(kNotValidAddressMessage);
        picked.clear();
        return;
    }
    const auto known = std::find(addresses_.begin(), addresses_.end(), picked);
    if (known != addresses_.end()) {
        list_->setCurrentRow(static_cast<int>(known - addresses_.begin()));
        picked.clear();
        return;
    }
    if (addresses_.size() >= kMaxBatchAddresses) {
        FwMessageBox(QString("Can't download more than %1 sites at the same time!").arg(kMaxBatchAddresses));
        return;
    }
    addresses_.push_back(picked);
    list_->addItem(QString::fromStdString(picked));
    list_->setCurrentRow(list_->count() - 1);
    picked.clear();
}

void BatchDownloadDialog::Delete()
{
    const int row = list_->currentRow();
    if (row < 0 || !list_->currentItem() || !list_->currentItem()->isSelected())
        return;
    delete list_->takeItem(row);
    addresses_.erase(addresses_.begin() + row);
}

void BatchDownloadDialog::Download()
{
    if (m_context.session.busy) {
        FwMessageBox(kModemBusyMessage);
        return;
    }
    // A copy: the list may be edited while the run pumps the event loop.
    const std::vector<std::string> addresses = addresses_;
    const int fetched = RunBatch(m_context, addresses);
    FwMessageBox(QString("Batch download finished!\n%1 files have been downloaded from Internet.").arg(fetched));
}

BatchDownloadDialog& ShowBatchDownload(const RetrievalContext& context)
{
    QPointer<BatchDownloadDialog>& dialog = TheDialog();
    if (!dialog)
        dialog = new BatchDownloadDialog(context, FwApp() ? FwApp()->MainFrame() : nullptr);
    dialog->show();
    dialog->raise();
    return *dialog;
}

BatchDownloadDialog* ExistingBatchDownload() { return TheDialog(); }
