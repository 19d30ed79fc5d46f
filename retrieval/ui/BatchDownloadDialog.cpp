/*
 * Collects addresses to download and runs them as one batch. Add moves the session's picked link
 * into m_addresses and the list widget, Delete removes a row from both, and Download passes the
 * addresses to RunBatch. Row n of the widget must stand for m_addresses[n], so each change has to
 * be made to both. ShowBatchDownload makes the shared dialog or brings the existing one back.
 */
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
    // The QPointer becomes null when the dialog is destroyed, for instance along with its parent
    // window, so the next ShowBatchDownload makes a new one instead of using a dangling pointer.
    static QPointer<BatchDownloadDialog> dialog;
    return dialog;
}

QPushButton* AddButton(QLayout* row, const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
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
    m_list = new QListWidget(this);
    m_list->setObjectName("list220");
    m_list->setMinimumWidth(420);
    layout->addWidget(m_list);
    auto* row = new QHBoxLayout;
    layout->addLayout(row);
    connect(AddButton(row, "&Add", "button221", this), &QPushButton::clicked, this, [this] { Add(); });
    connect(AddButton(row, "&Delete", "button222", this), &QPushButton::clicked, this, [this] { Delete(); });
    connect(AddButton(row, "Down&load", "button223", this), &QPushButton::clicked, this, [this] { Download(); });
    // Hiding keeps the object, and with it the collected addresses, for the next time it is shown.
    connect(AddButton(row, "Done", "buttonDone", this), &QPushButton::clicked, this, &QDialog::hide);
}

void BatchDownloadDialog::Add()
{
    std::string& picked = m_context.session.pickedLink;
    if (picked.empty()) {
        FwMessageBox(kNoLinkPickedMessage);
        return;
    }
    // This text gets its own message and is then cleared, so a second press of Add reports that no
    // link was picked.
    if (picked == "@#@") {
        FwMessageBox(kNotValidAddressMessage);
        picked.clear();
        return;
    }
    // An address already in the list is not added again; its row is made current instead.
    const auto known = std::find(m_addresses.begin(), m_addresses.end(), picked);
    if (known != m_addresses.end()) {
        m_list->setCurrentRow(static_cast<int>(known - m_addresses.begin()));
        picked.clear();
        return;
    }
    // The picked link is kept here, unlike in the other branches that end early with a link in
    // hand, so the user can delete a row and press Add again.
    if (m_addresses.size() >= kMaxBatchAddresses) {
        FwMessageBox(QString("Can't download more than %1 sites at the same time!").arg(kMaxBatchAddresses));
        return;
    }
    m_addresses.push_back(picked);
    m_list->addItem(QString::fromStdString(picked));
    m_list->setCurrentRow(m_list->count() - 1);
    picked.clear();
}

void BatchDownloadDialog::Delete()
{
    const int row = m_list->currentRow();
    // A list can have a current row that is not selected; only a row the user sees as selected is
    // deleted.
    if (row < 0 || !m_list->currentItem() || !m_list->currentItem()->isSelected())
        return;
    // takeItem() hands the item over to the caller, so it has to be deleted here.
    delete m_list->takeItem(row);
    m_addresses.erase(m_addresses.begin() + row);
}

void BatchDownloadDialog::Download()
{
    // Refused before anything is copied or started, so the list stays as it was.
    if (m_context.session.busy) {
        FwMessageBox(kModemBusyMessage);
        return;
    }
    // A copy: the list may be edited while the run pumps the event loop.
    const std::vector<std::string> addresses = m_addresses;
    const int fetched = RunBatch(m_context, addresses);
    FwMessageBox(QString("Batch download finished!\n%1 files have been downloaded from Internet.").arg(fetched));
}

BatchDownloadDialog& ShowBatchDownload(const RetrievalContext& context)
{
    QPointer<BatchDownloadDialog>& dialog = TheDialog();
    // The context is used only when the dialog is made; a later call that finds the dialog alive
    // ignores its argument.
    if (!dialog)
        dialog = new BatchDownloadDialog(context, FwApp() ? FwApp()->MainFrame() : nullptr);
    dialog->show();
    dialog->raise();
    return *dialog;
}

BatchDownloadDialog* ExistingBatchDownload() { return TheDialog(); }
