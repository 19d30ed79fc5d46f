#include "document/CPagoraDoc.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QIODevice>

#include "app/core/AppState.h"
#include "document/core/HtmlParser.h"
#include "document/core/save/FormControlState.h"
#include "document/core/save/OpenRules.h"
#include "framework/MessageBox.h"
#include "resources/CommandIds.h"

SaveMode CPagoraDoc::saveMode = SaveMode::Html;
std::string CPagoraDoc::saveTargetPath;

namespace {

// The plain-text save of a page without a view: no control exists.
class NoControls final : public FormControlState {
public:
    std::string ControlText(int) const override { return {}; }
    bool IsChecked(int) const override { return false; }
    int SelectedIndex(int) const override { return -1; }
};

std::optional<QString> AskSaveName(const QString& proposal)
{
    QFileDialog dialog(QApplication::activeWindow(), QString(), proposal, "HTML Document (*.htm)");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix("htm");
    dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

PageDocumentServices& CPagoraDoc::Services()
{
    static PageDocumentServices services;
    return services;
}

CPagoraDoc::CPagoraDoc()
{
    OnCommand(Cmd::SaveAsHtml, [this] { SaveAsHtml(); });
    OnCommand(FwCmd::FileSaveAs, [this] { SaveAsAscii(); });
}

CPagoraDoc::~CPagoraDoc()
{
    if (TheApp().currentDocument == this)
        TheApp().currentDocument = nullptr;
}

bool CPagoraDoc::OnOpenDocument(const QString& path)
{
    AppState& app = TheApp();
    const std::string p = path.toStdString();
    const std::string addressBefore = app.currentAddress;
    page_.ClearPage();
    page_.SetTitle("");
    std::optional<PageNames> historyEntry;
    if (const auto slot = app.history.FindEntryByPath(p))
        historyEntry = PageNames{app.history.entry(*slot).title, app.history.entry(*slot).address};
    const PageNames names = NamesBeforeParse(p, historyEntry, {page_.m_title, app.currentAddress});
    page_.SetTitle(names.title);
    app.currentAddress = names.currentAddress;
    Frame().SetStatusText(ReadingFileStatus(p));

    if (!FwDocument::OnOpenDocument(path)) {
        // The page on display stays, so its address does too.
        app.currentAddress = addressBefore;
        return false;
    }

    page_.SetTitle(TitleAfterParse(page_.m_title, app.currentAddress));
    if (ShouldRecordPage(app.reloading))
        app.history.RecordPage(p, page_.m_title, app.currentAddress);
    return true;
}

bool CPagoraDoc::SerializeLoad(QIODevice& in)
{
    source_ = in.readAll();
    page_.ClearPage();
    // A failed or partial parse still shows what was built.
    ParsePage(page_, source_.constData(), static_cast<std::size_t>(source_.size()));
    LoadImagesOnDisk();
    AfterParse();
    return true;
}

void CPagoraDoc::LoadImagesOnDisk()
{
    const PageDocumentServices& services = Services();
    const std::vector<DiskImage> images = FindImagesOnDisk(page_, TheApp().currentAddress, services.addresses);
    if (!services.loadImage)
        return;
    for (const DiskImage& image : images)
        services.loadImage(image);
}

void CPagoraDoc::AfterParse()
{
    if (!m_view)
        return;
    m_view->SendViewCommand(Cmd::CreateFormControls);
    if (TheApp().settings.loadInlineImages) {
        m_view->RelayoutAndRepaintNow();
        m_view->PostViewCommand(Cmd::FetchInlineImages);
    }
}

void CPagoraDoc::ReturnToCacheDirectory()
{
    // The file dialog may have moved us; the cache look-ups rely on it.
    if (!QDir::setCurrent(QString::fromStdString(TheApp().CacheDir())))
        FwMessageBox(kNoCacheDirectoryMessage);
}

bool CPagoraDoc::SaveAsHtml()
{
    saveMode = SaveMode::Html;
    const bool saved = DoSave(QString(), true);
    if (!saved)
        FwMessageBox(kSaveHtmlFailedMessage);
    ReturnToCacheDirectory();
    return saved;
}

bool CPagoraDoc::SaveAsAscii()
{
    saveMode = SaveMode::Ascii;
    const bool saved = DoSave(QString(), false);
    if (!saved)
        FwMessageBox(kSaveAsciiFailedMessage);
    ReturnToCacheDirectory();
    return saved;
}

bool CPagoraDoc::DoSave(const QString& path, bool replaceFlag)
{
    QString chosen = path;
    if (chosen.isEmpty()) {
        const QString proposal = QString::fromStdString(ProposeSaveName(PathName().toStdString(), replaceFlag));
        const auto& choose = Services().chooseSaveName;
        const std::optional<QString> answer = choose ? choose(proposal) : AskSaveName(proposal);
        if (!answer || answer->isEmpty())
            return false;
        chosen = *answer;
    }
    if (IsDocumentOwnFile(chosen.toStdString(), PathName().toStdString()))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    saveTargetPath = chosen.toStdString();
    // The write goes to a file beside the target, so a failure leaves nothing half-written.
    const bool stored = Store(saveTargetPath);
    QApplication::restoreOverrideCursor();
    return stored;
}

bool CPagoraDoc::Store(const std::string& target)
{
    AppState& app = TheApp();
    if (saveMode == SaveMode::Html)
        return SaveHtmlCopy(PathName().toStdString(), target,
                            HtmlSaveContext{app.currentAddress, app.homeDir, Services().addresses});
    static const NoControls noControls;
    const FormControlState& controls = m_view ? m_view->FormControls() : noControls;
    return SavePageText(page_, app.currentAddress, controls, target);
}
