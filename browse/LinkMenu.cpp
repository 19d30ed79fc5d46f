#include "browse/LinkMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSaveFile>

#include "browse/LinkActivation.h"
#include "browse/PageOpening.h"
#include "browse/core/LinkText.h"
#include "browse/core/LinkTitle.h"
#include "display/CPagoraView.h"
#include "framework/FwApplication.h"
#include "framework/FwMdiFrame.h"
#include "framework/MessageBox.h"
#include "retrieval/OpenAddress.h"
#include "retrieval/OpenRemote.h"
#include "retrieval/RemoteFetch.h"
#include "retrieval/core/AddressNormalizer.h"
#include "retrieval/core/AddressText.h"
#include "retrieval/ui/BatchDownloadDialog.h"

const char* const kLinkMenuOpen = "&Open";
const char* const kLinkMenuAddToBatch = "Add to &Batch Download";
const char* const kLinkMenuCopyAddress = "&Copy Link Address";
const char* const kLinkMenuAddToHotList = "Add to &Hot List";
const char* const kLinkMenuSaveTarget = "&Save Target As...";
const char* const kSaveTargetCaption = "Save Target As";

namespace {

// The address a link leads to, as a click would fetch it; a mail link as it
// is written. Empty when the address cannot be fetched.
std::string LinkAddress(const std::string& link, const std::string& pageAddress)
{
    if (IsMailLink(link))
        return link;
    const NormalizedAddress address = NormalizeAddress(AbsoluteLink(link, pageAddress));
    return address.accepted ? address.address : std::string();
}

// The link's file on this machine: a local file, or the cache's copy of a
// remote one, fetched now when the cache has none. None when the fetch
// failed (the user has been told why).
std::optional<std::string> TargetFile(const BrowseContext& browse, const std::string& address)
{
    if (IsLocalAddress(address))
        return LocalPathOf(address);
    const RetrievalScope retrieval(browse.retrieval.session);
    bool fresh = false;
    std::optional<std::string> file = FileOfRemoteLink(browse.retrieval, address, fresh);
    if (!file)
        return std::nullopt;
    return CachePath(browse.retrieval.session.CacheDir(), *file);
}

std::optional<QString> AskWhereToSave(const std::string& downloadDir, const QString& name)
{
    QFileDialog dialog(FwApp() ? FwApp()->MainFrame() : nullptr, kSaveTargetCaption,
                       QString::fromStdString(downloadDir) + "/" + name);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

// Copies beside the chosen file and renames over it: a failed copy never
// leaves a half-written file under the user's name.
bool CopyFile(const QString& from, const QString& to)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QSaveFile target(to);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(1 << 16);
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return false;
        }
    }
    return target.commit();
}

void SaveTarget(const BrowseContext& browse, const std::string& address)
{
    if (browse.retrieval.session.busy) {
        FwMessageBox(kModemBusyMessage);
        return;
    }
    const std::optional<std::string> file = TargetFile(browse, address);
    if (!file)
        return;
    const QString source = QString::fromStdString(*file);
    const std::optional<QString> chosen =
        AskWhereToSave(browse.retrieval.session.DownloadDir(), QFileInfo(source).fileName());
    if (!chosen)
        return;
    if (!CopyFile(source, *chosen))
        FwMessageBox(QString("Could not save %1").arg(*chosen));
}

} // namespace

QMenu* ShowLinkMenu(const BrowseContext& browse, CPagoraView& view, const QPoint& point, const std::string& link)
{
    const SessionState& session = browse.retrieval.session;
    const std::string address = LinkAddress(link, session.currentAddress);
    auto* menu = new QMenu(view.Canvas());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<CPagoraView> guarded(&view);
    // An item runs once the menu has closed, from the event loop: a fetch
    // or a dialog never runs inside the menu's own event handling.
    const auto later = [](std::function<void()> run) {
        return [run = std::move(run)] { QMetaObject::invokeMethod(qApp, run, Qt::QueuedConnection); };
    };

    QAction* open = menu->addAction(kLinkMenuOpen, later([browse, guarded, point] {
        if (guarded)
            OnPageLeftButtonDown(browse, *guarded, point);
    }));
    open->setEnabled(!session.busy);
    menu->addAction(kLinkMenuAddToBatch,
                    later([browse] { ShowBatchDownload(browse.retrieval).Add(); }));
    QAction* copy = menu->addAction(kLinkMenuCopyAddress, [address] {
        QApplication::clipboard()->setText(QString::fromStdString(address));
    });
    copy->setEnabled(!address.empty());
    if (browse.hotList && browse.hotList->exists && browse.hotList->exists()) {
        const CPagoraDoc* doc = view.PageDocument();
        const std::string title = doc ? LinkTitle(doc->Page(), link) : std::string();
        QAction* hot = menu->addAction(kLinkMenuAddToHotList, [hotList = browse.hotList, address, title] {
            if (hotList->add)
                hotList->add(address, title.empty() ? address : title);
        });
        hot->setEnabled(!address.empty() && !IsMailLink(link));
    }
    QAction* save = menu->addAction(kLinkMenuSaveTarget, later([browse, address] { SaveTarget(browse, address); }));
    save->setEnabled(!session.busy && !address.empty() && !IsMailLink(link));
    menu->popup(view.Canvas()->mapToGlobal(point));
    return menu;
}
